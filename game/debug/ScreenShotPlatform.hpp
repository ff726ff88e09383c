#pragma once
// What a screenshot needs from the platform: the key state of the frame and the screen's pixels.
// The window back end provides it; tests give their own.
#include <cstdint>
#include <vector>

namespace game {

class ScreenShotPlatform {
public:
    virtual ~ScreenShotPlatform() = default;
    // The key went down in this frame (`key` is an upper-case letter).
    virtual bool GetKeyDown(char key) const = 0;
    // Reads the rectangle (x, y from the lower-left corner) as 24-bit RGB, rows from top to bottom.
    // Pixels outside the screen read as black; false when nothing can be read.
    virtual bool ReadPixels(int x, int y, int width, int height, std::vector<std::uint8_t>& rgb) = 0;
};

}  // namespace game
