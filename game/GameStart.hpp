#pragma once
// Opening the game screen on a level: the one start both run modes (window and headless) use.
#include <string>

namespace game {

struct GameStartResult {
    bool ok = false;
    std::string error;  // why no level is playing; empty when one is
};

class GameStart {
  public:
    static constexpr const char* kGameScene = "LoginUI";
    static constexpr const char* kSplashScene = "Splash";

    // Loads the game screen; `level` > 0 plays that level instead of the saved one. Call outside a
    // frame: the level is made on the next frame. A failure is logged and shown on the screen.
    static GameStartResult Open(int level);

    // Opens `scene` set up as the game screen expects when it arrives later (the splash loads it in
    // the background); false (logged) when the scene cannot be loaded.
    static bool OpenScene(const std::string& scene);

    // After the first frame, once the level template was tried: why no level is playing (empty
    // when one is). The screen shows it already.
    static std::string LevelError();

    // A screen tap at a point in game-area pixels (the shoot panel covers the whole screen).
    static void Tap(float x, float y);
};

}  // namespace game
