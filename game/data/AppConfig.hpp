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

    // Deployment settings of the outside services; empty means "none": the house ads shipped with
    // the game, events kept in the local queue, no server-time request.
    static inline const char* AD_SERVER_URL = "";          // VAST ad server
    static inline const char* REWARD_AD_SLOT_ID = "";      // rewarded-video slot id
    static inline const char* FULLSCREEN_AD_SLOT_ID = "";  // full-screen-video slot id
    static inline const char* ANALYTICS_URL = "";          // analytics collector's tracking address
    static inline const char* ANALYTICS_SITE_ID = "";      // the collector's site id for the game
    static inline const char* ANALYTICS_APP_ID = "";       // the app id issued by the analytics service
    static inline const char* ANALYTICS_CHANNEL = "your_channel_id";
    static inline const char* SERVER_TIME_URL = "";  // answers "yyyy-MM-dd HH:mm:ss"

    // Back to the values above (run when an Engine is torn down).
    static void ResetStartValues();
};

}  // namespace game
