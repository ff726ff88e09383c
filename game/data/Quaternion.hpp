#pragma once
// A rotation as four floats, as saved settings hold it. Default is all zero, as a never-saved read.
namespace game {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 0;
    bool operator==(const Quaternion&) const = default;
};

}  // namespace game
