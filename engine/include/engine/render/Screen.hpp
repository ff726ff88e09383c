#pragma once
// The game area in pixels: the window, or its portrait part (see FitGameArea); 720x1280 headless. Pointer
// positions and camera screen points use these pixels, origin at the lower left.
namespace engine {

class Screen {
  public:
    static constexpr int kDesignWidth = 720;
    static constexpr int kDesignHeight = 1280;
    static int width();
    static int height();
    static void SetSize(int width, int height);
};

}  // namespace engine
