// What a level frame asks of the renderer, counted by the renderer itself (hardware-independent
// figures, so they may be checked): a typical level frame, targets cut and sparks flying, issues
// at most 20 draw calls; and the GLES back end issues exactly what the null one counts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/render/ImageEffect.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/Window.hpp"
#include "game/GameStart.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "tests/game/gameplay/GameplayFixture.hpp"

using namespace engine;

namespace {
constexpr std::uint32_t kMaxDrawCalls = 20;

class LevelDrawCallsTest : public GameplayTest {
  protected:
    // The level opened, then two taps with the bullets still flying and pieces falling.
    void PlayInto(int level) {
        ASSERT_TRUE(game::GameStart::Open(level).ok) << level;
        Frames(30);
        game::GameStart::Tap(360, 640);
        Frames(20);
        game::GameStart::Tap(360, 640);
        Frames(10);
    }
};
}  // namespace

TEST_F(LevelDrawCallsTest, TypicalLevelFramesStayWithinTwentyDrawCalls) {
    RenderSystem::Get();
    for (int level : {1, 3, 7, 15, 30, 45, 60}) {
        PlayInto(level);
        const RenderStats& s = RenderSystem::Get().device().stats();
        EXPECT_LE(s.drawCalls, kMaxDrawCalls) << "level " << level << ", " << s.items << " items";
        EXPECT_GT(s.items, s.drawCalls) << "level " << level << ": nothing was batched";
    }
    // The burst: twenty automatic shots, pop-ups, waves and the combo on screen at once.
    game::LaserManager::instance->EnergyShooting();
    Frames(50);
    EXPECT_LE(RenderSystem::Get().device().stats().drawCalls, kMaxDrawCalls) << "during the burst";
}

TEST_F(LevelDrawCallsTest, GlesIssuesWhatTheNullRendererCounts) {
    std::string error;
    auto window = Window::Open({.width = 360, .height = 640, .offscreen = true}, error);
    ASSERT_TRUE(window) << error;
    Screen::SetSize(Screen::kDesignWidth, Screen::kDesignHeight);
    auto& render = engine().AddSystem<RenderSystem>(window->CreateDevice());
    PlayInto(3);
    // Post-processing runs only where there are pixels; without it both draw the same frame.
    GameObject* cam = GameObject::Find("Main Camera");
    ASSERT_NE(cam, nullptr);
    for (ImageEffect* e : cam->GetComponents<ImageEffect>()) e->SetEnabled(false);
    render.Render();
    const RenderStats gles = render.device().stats();
    render.SetDevice(std::make_unique<NullDevice>());
    render.Render();
    const RenderStats null = render.device().stats();
    EXPECT_GT(gles.drawCalls, 0u);
    EXPECT_EQ(gles.items, null.items);
    EXPECT_EQ(gles.drawCalls, null.drawCalls);
    EXPECT_EQ(gles.textureBinds, null.textureBinds);
    EXPECT_EQ(gles.programSwitches, null.programSwitches);
    EXPECT_EQ(gles.blitPasses, 0u);
    render.SetDevice(nullptr);
}
