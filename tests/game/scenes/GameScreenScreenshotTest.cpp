/*
 * Renders level 1 into an offscreen window and judges the picture by the share of pixels that
 * differ from another one. SetUp opens the window, attaches its device to the engine, opens the
 * level and runs a few frames; Read then fetches the pixels. One test compares them with a stored
 * PNG, or records that PNG when SHARDFALL_BLESS is set; the other uses the game screen as its own
 * baseline for the panels drawn over it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/Window.hpp"
#include "game/GameStart.hpp"
#include "game/scenes/GamePanel.hpp"
#include "tests/game/gameplay/GameplayFixture.hpp"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The game screen of level 1 on a 9:19.5 phone (half of 1080x2340), drawn offscreen.
class GameScreenScreenshotTest : public GameplayTest {
  protected:
    static constexpr int kWidth = 540, kHeight = 1170;
    static constexpr int kChannelTolerance = 24;
    // Of the 540 x 1170 = 631800 pixels, up to 3159 may be off by more than the tolerance.
    static constexpr double kMaxDifferingShare = 0.005;

    void SetUp() override {
        std::string error;
        window_ = Window::Open({.width = kWidth, .height = kHeight, .offscreen = true}, error);
        ASSERT_TRUE(window_) << error;
        Screen::SetSize(kWidth, kHeight);
        engine().AddSystem<RenderSystem>(window_->CreateDevice());
        ASSERT_TRUE(game::GameStart::Open(1).ok);
        Frames(3);
    }
    // window_ is a member of this class and so is destroyed before the base fixture; the device
    // made from it is detached first. TearDown also runs after a failed SetUp, when the render
    // system may not exist yet.
    void TearDown() override {
        if (auto* rs = engine().GetSystem<RenderSystem>()) rs->SetDevice(nullptr);
    }
    struct Picture {
        int w = 0, h = 0;
        std::vector<std::uint8_t> px;
    };
    static Picture Read() {
        Picture p;
        // EXPECT and not ASSERT, since ASSERT needs a function that returns void.
        EXPECT_TRUE(RenderSystem::Get().ReadFrame(p.px, p.w, p.h));
        return p;
    }
    static fs::path Out() {
        const fs::path out = fs::path(SHARDFALL_TEST_OUT) / "scenes";
        fs::create_directories(out);
        return out;
    }
    // Share of pixels off by more than the tolerance in some channel.
    static double Differing(const Picture& a, const std::vector<std::uint8_t>& b) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < a.px.size(); i += 4) {
            int worst = 0;
            for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(a.px[i + c]) - int(b[i + c])));
            n += worst > kChannelTolerance;
        }
        return double(n) / double(a.px.size() / 4);
    }
    std::unique_ptr<Window> window_;
};

}  // namespace

TEST_F(GameScreenScreenshotTest, TallPhoneGameScreenMatchesRecordedPicture) {
    const Picture actual = Read();
    ASSERT_EQ(actual.w, kWidth);
    ASSERT_EQ(actual.h, kHeight);
    const fs::path reference = fs::path(SHARDFALL_TEST_DATA) / "render" / "game_9x19.5.png";
    // Any value turns recording on, even an empty one. The skip keeps a run that compared nothing
    // from showing as passed.
    if (std::getenv("SHARDFALL_BLESS")) {
        ASSERT_TRUE(WritePng(reference.string(), actual.w, actual.h, actual.px));
        GTEST_SKIP() << "recorded " << reference;
    }
    auto want = Texture2D::FromPng(reference.string());
    ASSERT_TRUE(want) << "no reference picture " << reference << "; run scripts/bless-screenshots.sh";
    ASSERT_EQ(want->width(), actual.w);
    ASSERT_EQ(want->height(), actual.h);
    const double share = Differing(actual, want->pixels());
    if (share > kMaxDifferingShare) {
        WritePng((Out() / "game_actual.png").string(), actual.w, actual.h, actual.px);
        ADD_FAILURE() << share * 100 << "% of the pixels differ; see " << Out();
    }
}

TEST_F(GameScreenScreenshotTest, PanelsDrawOverTheGameScreen) {
    // The baseline is read before any panel opens; each round closes its panel and runs a frame,
    // so the next panel is again drawn over the plain game screen.
    const Picture game = Read();
    for (const char* panel :
         {game::GamePanel::kPausePanel, game::GamePanel::kSettingsPanel, game::GamePanel::kLevelListPanel}) {
        SCOPED_TRACE(panel);
        ASSERT_NE(game::GamePanel::Open(panel), nullptr);
        Frames(2);
        const Picture shown = Read();
        const std::string name = fs::path(panel).filename().string();
        ASSERT_TRUE(WritePng((Out() / (name + ".png")).string(), shown.w, shown.h, shown.px));
        // The dimmed game screen and the panel over it change most of the picture.
        EXPECT_GT(Differing(shown, game.px), 0.5);
        game::GamePanel::CloseAll();
        Frames(1);
    }
}
