/*
 * Checks how the camera and canvas scaler are fitted to the screen size. Fit builds a canvas, a
 * tagged camera and a controller for one resolution, runs a frame, and leaves the scaler and
 * camera in the fixture for the test to read. The results also land in the static AppConfig
 * values, so both places are compared.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "game/data/AppConfig.hpp"
#include "game/gameplay/CameraController.hpp"
#include "support/EngineTest.hpp"

using namespace game;
using engine::GameObject;

namespace {
class CameraControllerTest : public EngineTest {
  protected:
    CameraController& Fit(int w, int h) {
        engine::Screen::SetSize(w, h);
        auto& canvas = GameObject::Create("Canvas");
        scaler_ = &canvas.AddComponent<engine::CanvasScaler>();
        // Starts at 1 so that the 0 expected on a tall screen can only come from the controller.
        scaler_->matchWidthOrHeight = 1;
        auto& camObj = GameObject::Create("Main Camera");
        camObj.SetTag("MainCamera");
        camera_ = &camObj.AddComponent<engine::Camera>();
        // The scene sets the scaler before the controller wakes.
        engine::AwakeSuspension building(engine());
        auto& cc = camObj.AddComponent<CameraController>();
        cc.cav = scaler_;
        // Waking is held back until cav is assigned, because AddComponent would otherwise wake the
        // controller without its scaler.
        building.Wake(camObj);
        Frames(1);
        return cc;
    }
    engine::CanvasScaler* scaler_ = nullptr;
    engine::Camera* camera_ = nullptr;
};
}  // namespace

TEST_F(CameraControllerTest, ATallScreenSeesMoreHeightAndKeepsTheDesignWidth) {
    const auto& cc = Fit(1080, 2340);
    // Half the design width over the aspect ratio: 3.6 / (1080 / 2340) = 7.8. On 720 x 1280 the
    // same sum gives 6.4.
    EXPECT_NEAR(camera_->orthographicSize, 7.8f, 1e-4f);
    EXPECT_FLOAT_EQ(AppConfig::CameraSize, camera_->orthographicSize);
    EXPECT_EQ(AppConfig::SCREEN_WIDTH, 1080);
    EXPECT_EQ(AppConfig::SCREEN_HEIGHT, 2340);
    EXPECT_EQ(AppConfig::SCREEN_WIDTH_HALF, 540);
    EXPECT_EQ(AppConfig::SCREEN_HEIGHT_HALF, 1170);
    EXPECT_FLOAT_EQ(AppConfig::MouseDragMoveRate, 1280.0f / 2340.0f);
    EXPECT_FLOAT_EQ(scaler_->matchWidthOrHeight, 0);
    EXPECT_EQ(CameraController::cavas.get(), &scaler_->gameObject());

    EXPECT_FLOAT_EQ(cc.screeScaleW(), 1.5f);
    EXPECT_NEAR(cc.cameraSizeHeightHalf(), 7.8f, 1e-4f);
    // The visible width is the design's 7.2 units.
    EXPECT_NEAR(cc.cameraSizeWidth(), 7.2f, 1e-3f);
    EXPECT_NEAR(cc.aspectRatio(), 1080.0f / 2340.0f, 1e-6f);
}

TEST_F(CameraControllerTest, TheDesignScreenKeepsTheCameraAsItIs) {
    const auto& cc = Fit(720, 1280);
    EXPECT_NEAR(camera_->orthographicSize, 6.4f, 1e-5f);
    EXPECT_NEAR(cc.cameraSizeWidthHalf(), 3.6f, 1e-5f);
    EXPECT_NEAR(cc.cameraSizeHeight(), 12.8f, 1e-5f);
}
