#pragma once
// Saves a rectangle of the screen as a 24-bit RGB PNG in the data folder when the key A is pressed.
#include <filesystem>
#include <optional>

#include "engine/core/Component.hpp"
#include "engine/core/Routine.hpp"

namespace game {

class ScreenShot : public engine::Component {
  public:
    void Update() override;

    // Reads the rectangle from the renderer's frame image now and writes
    // "<data folder>/<game time>.png"; the file written, or nullopt (with a log line) when the
    // frame cannot be read or the file cannot be written.
    std::optional<std::filesystem::path> Capture();

    int capx = 0;
    int capy = 0;
    int capwidth = 700;
    int capheight = 500;

  private:
    engine::Routine CaptureAfterDrawing();
};

}  // namespace game
