#pragma once
// A small keyframe clip: tracks of local scale, position (anchored position on UI objects) or
// alpha, each on this object or a child by "a/b" path, sampled linearly between keys. Files are
// "<path>.anim.json":
//   {"name": "show", "length": 0.3, "loop": false, "tracks": [
//     {"property": "scale", "keys": [{"time": 0, "value": [0, 0, 1]}, {"time": 0.3, "value": [1, 1, 1]}]},
//     {"path": "Label", "property": "alpha", "keys": [{"time": 0, "value": 0}, {"time": 0.3, "value": 1}]}]}
// Values of scale and position have 2 or 3 numbers; with 2, z is left as it is.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

enum class ClipProperty { Scale, Position, Alpha };

struct ClipKey {
    float time = 0;
    Vec3 value;
};

struct ClipTrack {
    std::string path;
    ClipProperty property = ClipProperty::Scale;
    int components = 3;  // 1 for alpha, 2 or 3 for vectors
    std::vector<ClipKey> keys;
    Vec3 Sample(float time) const;
};

struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<ClipTrack> tracks;

    // Parses a clip; null with `error` set when the text is not a valid clip.
    static std::shared_ptr<const AnimationClip> Parse(std::string_view json, std::string& error);
    // By resource path, cached; null (one log line naming the file) when missing or invalid.
    static std::shared_ptr<const AnimationClip> Load(std::string_view resourcePath);
};

}  // namespace engine
