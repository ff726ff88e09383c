#pragma once
// The game's fixed screen and folder constants, and the start-up values the camera set-up replaces.
namespace game {

struct AppConfig {
    // When true, failed internal checks raise an error (debug runs only).
    static inline bool DEBUGGING = false;
    static constexpr int MANUAL_WIDTH = 720;
    static constexpr int MANUAL_HEIGHT = 1280;
    static inline int DESIGN_SCREEN_WIDTH = 720;
    static inline int DESIGN_SCREEN_HEIGHT = 1280;
    static constexpr float DesinSize = 1280.0f;
    static inline float CameraSize = 6.4f;
    static inline int SCREEN_WIDTH = 720;
    static inline int SCREEN_HEIGHT = 1280;
    static inline int SCREEN_WIDTH_HALF = 360;
    static inline int SCREEN_HEIGHT_HALF = 640;
    static constexpr const char* FOLDER_DATACONFIG = "GameConfigData/";
    static inline float MouseDragMoveRate = 1;

    // Back to the values above (run when an Engine is torn down).
    static void ResetStartValues();
};

}  // namespace game
