// Offscreen GLES pictures of the effects, compared with recorded ones like the engine's screenshot
// test (a channel off by more than 24 makes a pixel differ; at most 0.5 % may). Re-record with
// scripts/bless-screenshots.sh and look at them before committing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/Window.hpp"
#include "engine/resources/JsonSceneLoader.hpp"
#include "engine/resources/Templates.hpp"
#include "game/GameStart.hpp"
#include "support/EngineTest.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class FxScreenshotTest : public EngineTest {
  protected:
    void SetUp() override {
        std::string error;
        window_ = Window::Open({.width = 360, .height = 640, .offscreen = true}, error);
        ASSERT_TRUE(window_) << error;
        Screen::SetSize(360, 640);
        engine().AddSystem<InputSystem>();
        engine().AddSystem<RenderSystem>(window_->CreateDevice());
    }
    void TearDown() override {
        if (window_) RenderSystem::Get().SetDevice(nullptr);
        window_.reset();
    }

    void ExpectMatches(const char* name) {
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(RenderSystem::Get().ReadFrame(px, w, h));
        const fs::path reference = fs::path(SHARDFALL_TEST_DATA) / "render" / (std::string(name) + ".png");
        if (std::getenv("SHARDFALL_BLESS")) {
            ASSERT_TRUE(WritePng(reference.string(), w, h, px));
            GTEST_SKIP() << "recorded " << reference;
        }
        auto want = Texture2D::FromPng(reference.string());
        ASSERT_TRUE(want) << "no reference picture " << reference << "; run scripts/bless-screenshots.sh";
        ASSERT_EQ(want->width(), w);
        ASSERT_EQ(want->height(), h);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < px.size(); i += 4) {
            int worst = 0;
            for (int c = 0; c < 4; ++c)
                worst = std::max(worst, std::abs(int(px[i + c]) - int(want->pixels()[i + c])));
            differing += worst > 24;
        }
        const double share = double(differing) / double(px.size() / 4);
        if (share > 0.005) {
            const fs::path out = fs::path(SHARDFALL_TEST_OUT) / "render";
            fs::create_directories(out);
            WritePng((out / (std::string(name) + "_actual.png")).string(), w, h, px);
            ADD_FAILURE() << share * 100 << "% of the pixels differ; see " << out;
        }
    }

    std::unique_ptr<Window> window_;
};

GameObject* Place(const char* path, Vec3 at, float scale = 1) {
    GameObject* o = Templates::Instantiate(path);
    if (!o) return nullptr;
    o->transform().SetPosition(at);
    o->transform().SetLocalScale({scale, scale, 1});
    return o;
}

// The reward star with its sparkle armature and the hit burst in its slot, the clear burst, the
// shot flash and the splash logo, each caught part way through.
TEST_F(FxScreenshotTest, EffectArmaturesMidAnimation) {
    auto& cam = GameObject::Create("cam").AddComponent<Camera>();
    cam.backgroundColor = {0.05f, 0.07f, 0.14f, 1};
    ASSERT_TRUE(Place("DbAni/TX/RewardEffect", {-1.5f, 3.2f, 0}));
    ASSERT_TRUE(Place("DbAni/Logo/SplashLogo", {1.7f, 3.2f, 0}, 0.6f));
    Frames(10);
    ASSERT_TRUE(Place("DbAni/TX/ClearEffect", {0, -2.5f, 0}, 0.8f));
    Frames(6);
    ASSERT_TRUE(Place("DbAni/TX/ShootEffect", {-1.5f, 0.3f, 0}, 1.5f));
    ASSERT_TRUE(Place("DbAni/TX/HitEffect", {1.5f, 0.3f, 0}, 1.5f));
    Frames(3);
    EXPECT_FALSE(log_.Contains("rror"));
    ExpectMatches("fx_effects");
}

// The game screen's camera: the bloom on the level, and a ripple ringing out from a press.
TEST_F(FxScreenshotTest, BloomAndRippleOnALevel) {
    InstallSceneLoader();
    ASSERT_TRUE(game::GameStart::Open(1).ok);
    Frames(20);
    Input::InjectPointer(true, {120, 420});
    Frames(2);
    Input::InjectPointer(false, {120, 420});
    Frames(14);
    ExpectMatches("fx_level");
}

}  // namespace
