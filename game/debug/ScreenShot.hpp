#pragma once
// Saves a rectangle of the screen as a PNG in the data folder when the key A is pressed.
#include <filesystem>
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace game {

class ScreenShotPlatform;

class ScreenShot : public engine::Component {
public:
    static void SetPlatform(ScreenShotPlatform* platform);

    void Update() override;

    // Captures the rectangle now and writes "<data folder>/<game time>.png"; the file written, or
    // nullopt (with a log line) when the screen cannot be read or the file cannot be written.
    std::optional<std::filesystem::path> Capture();

    int capx = 0;
    int capy = 0;
    int capwidth = 700;
    int capheight = 500;

private:
    engine::Routine CaptureAtEndOfFrame();
};

}  // namespace game
