// Pictures of the HUD drawn by the GLES back end under SDL's offscreen driver. Three are guarded
// against recorded pictures (tests/data/hud/screens; scripts/bless-screenshots.sh records them);
// with SHARDFALL_HUD_SHOTS=DIR every scene is also written there at the full design size
// (scripts/hud-screenshots.sh, for docs/screenshots).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "HudScreen.hpp"
#include "engine/render/RenderSystem.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/Window.hpp"
#include "game/core/EventDispacher.hpp"
#include "game/core/GameEvent.hpp"
#include "game/hud/chargeUI.hpp"

namespace {

namespace fs = std::filesystem;
using game::EventDispacher;
using game::GameEvent;

// As the engine's screenshot test: a channel off by more than this differs, and at most this share
// of the pixels may differ.
constexpr int kChannelTolerance = 24;
// At 360 x 640 there are 230400 pixels, so up to 1152 of them may differ.
constexpr double kMaxDifferingShare = 0.005;

// Draws a scene in two steps: Shot renders and reads back one frame, then Guard compares it with
// its reference. SetUp picks one of two modes. With an output directory, pictures are written at
// design size and never compared; without one, they are small and only compared or recorded.
class HudScreenshotTest : public HudScreenTest {
  protected:
    void SetUp() override {
        const char* dir = std::getenv("SHARDFALL_HUD_SHOTS");
        // A variable that is set but empty counts as not set.
        if (dir && *dir) docs_ = dir;
        width_ = docs_.empty() ? 360 : engine::Screen::kDesignWidth;
        height_ = docs_.empty() ? 640 : engine::Screen::kDesignHeight;
        std::string error;
        window_ = engine::Window::Open({.width = width_, .height = height_, .offscreen = true}, error);
        ASSERT_TRUE(window_) << error;
        engine::Screen::SetSize(width_, height_);
    }
    void TearDown() override {
        // The renderer gets a null device before the window closes, so it does not keep one that
        // the window created.
        if (window_) engine::RenderSystem::Get().SetDevice(std::make_unique<engine::NullDevice>());
        window_.reset();
    }

    // Play runs on the null back end; only the pictured frame is drawn.
    struct Picture {
        // The pixels are stored as four bytes each, so px holds w * h * 4 bytes once a frame has
        // been read.
        int w = 0, h = 0;
        std::vector<std::uint8_t> px;
    };
    Picture Shot(const std::string& name) {
        auto& render = engine::RenderSystem::Get();
        render.SetDevice(window_->CreateDevice());
        // The only frame drawn on the window's device. It also moves the game on by one frame, so
        // a picture shows the state one frame after the caller's last step.
        Frames(1);
        Picture p;
        EXPECT_TRUE(render.ReadFrame(p.px, p.w, p.h));
        if (!docs_.empty()) {
            fs::create_directories(docs_);
            EXPECT_TRUE(engine::WritePng((docs_ / ("hud-" + name + ".png")).string(), p.w, p.h, p.px));
        }
        render.SetDevice(std::make_unique<engine::NullDevice>());
        return p;
    }
    void Guard(const std::string& name, const Picture& actual) {
        if (!docs_.empty()) return;  // the full-size run only writes pictures
        const fs::path reference = fs::path(SHARDFALL_TEST_DATA) / "hud" / "screens" / (name + ".png");
        // Being set is enough here, even to an empty value. The skip below leaves only this
        // function, but marks the whole test as skipped.
        if (std::getenv("SHARDFALL_BLESS")) {
            fs::create_directories(reference.parent_path());
            ASSERT_TRUE(engine::WritePng(reference.string(), actual.w, actual.h, actual.px));
            GTEST_SKIP() << "recorded " << reference;
        }
        auto want = engine::Texture2D::FromPng(reference.string());
        ASSERT_TRUE(want) << "no reference picture " << reference << "; run scripts/bless-screenshots.sh";
        // Equal sizes are required before the loop, which uses one index for both pixel arrays.
        ASSERT_EQ(want->width(), actual.w);
        ASSERT_EQ(want->height(), actual.h);
        std::vector<std::uint8_t> diff(actual.px.size());
        std::size_t differing = 0;
        for (std::size_t i = 0; i < actual.px.size(); i += 4) {
            int worst = 0;
            for (int c = 0; c < 4; ++c)
                worst = std::max(worst, std::abs(int(actual.px[i + c]) - int(want->pixels()[i + c])));
            // Adds 0 or 1 per pixel, judged by its worst channel: a difference of 24 still passes,
            // 25 counts.
            differing += worst > kChannelTolerance;
            // Differences are made eight times brighter to be visible: 10 becomes 80, and 32 or
            // more is full white.
            diff[i] = diff[i + 1] = diff[i + 2] = std::uint8_t(std::min(255, worst * 8));
            diff[i + 3] = 255;
        }
        const double share = double(differing) / double(actual.px.size() / 4);
        if (share > kMaxDifferingShare) {
            const fs::path out = fs::path(SHARDFALL_TEST_OUT) / "hud";
            fs::create_directories(out);
            engine::WritePng((out / (name + "_actual.png")).string(), actual.w, actual.h, actual.px);
            engine::WritePng((out / (name + "_diff.png")).string(), actual.w, actual.h, diff);
            ADD_FAILURE() << name << ": " << share * 100 << "% of the pixels differ; see " << out;
        }
    }

    void FillGauge(game::LaserManager& lm) {
        // One amount alone is set to the maximum, so the gauge is full without touching the energy
        // gained in the stage.
        lm.EnergyFromAD = lm.EnergyMax;
        EventDispacher::GetInstance().send(GameEvent::FlushEnergy);
    }
    void Gain(game::LaserManager& lm, int points) {
        // The total is raised first, so that a listener reading it during the event sees the new
        // value.
        lm.pointSum += points;
        EventDispacher::GetInstance().sendWithIntPar(GameEvent::PopPointNum, &lm, {points});
    }
    bool Docs() const { return !docs_.empty(); }

  private:
    std::unique_ptr<engine::Window> window_;
    fs::path docs_;
    int width_ = 0, height_ = 0;
};

TEST_F(HudScreenshotTest, LevelStart) {
    Open(1);
    Frames(30);
    Guard("level-start", Shot("level-start"));
}

TEST_F(HudScreenshotTest, IrisHalfClosed) {
    Open(2);
    Spend();
    // 315 frames, or 5.25 s after the last shot has been played. The picture depends on this exact
    // count.
    Frames(210 + 105);
    Guard("iris-half-closed", Shot("iris-half-closed"));
}

TEST_F(HudScreenshotTest, ClearWithRibbonAndNextButton) {
    auto& lm = Open(1);
    // One condition does both jobs: it taps until the level is cleared or the bullets run out,
    // then only waits for the next button.
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!lm.IsPercentComplite() && Bullets() > 0) TapField();
            return IsUp(Buttons().next);
        },
        20));
    Frames(24);
    Guard("clear-next", Shot("clear-next"));
}

// Only with SHARDFALL_HUD_SHOTS: the offers, on the fixture levels.
TEST_F(HudScreenshotTest, RetryOffersForTheDocs) {
    if (!Docs()) GTEST_SKIP() << "set SHARDFALL_HUD_SHOTS=DIR to write them";
    auto& lm = Open(2);
    Spend();
    ASSERT_TRUE(RunUntil([&] { return IsUp(Buttons().bulletVideo); }, 8));
    Frames(20);
    Shot("offer-bullets");
    Press(Buttons().bulletVideo);
    WatchAd();
    Spend();
    ASSERT_TRUE(RunUntil([&] { return IsUp(Buttons().retry); }, 8));
    Frames(20);
    Shot("offer-retry");
    // The press below raises the count from 4 to 5, so the next failure brings the
    // retry-or-continue panel without playing five retries.
    lm.reTryTime = 4;
    Press(Buttons().retry);
    Spend();
    ASSERT_TRUE(RunUntil([&] { return IsUp(Buttons().skip); }, 8));
    Frames(20);
    Shot("offer-retry-or-skip");
}

// Only with SHARDFALL_HUD_SHOTS: play on the shipped levels.
TEST_F(HudScreenshotTest, PlayForTheDocs) {
    if (!Docs()) GTEST_SKIP() << "set SHARDFALL_HUD_SHOTS=DIR to write them";
    // Has to come before Open, so that level 3 is taken from the shipped table.
    UseShippedLevels();
    auto& lm = Open(3);
    // The comma keeps both calls in the loop body: three shots, 24 frames apart with the two
    // frames each tap runs.
    for (int k = 0; k < 3; ++k) TapField(), Frames(22);
    // Any count above 150 selects the big combo style with its banner.
    lm.SumCombo = 180;
    EventDispacher::GetInstance().send(GameEvent::FlushCombo);
    Gain(lm, 12);
    Frames(5);
    Gain(lm, 7);
    Frames(12);
    Shot("mid-play-combo");

    Open(1);
    TapField();
    // Opening level 1 replaced the screen, so the manager is fetched again instead of using `lm`.
    FillGauge(*game::LaserManager::instance);
    Frames(30);
    Shot("gauge-full");
    // The press works only because the gauge was filled above; the button is hidden while
    // charging.
    Press(Widget<game::chargeUI>()->clickButton.get());
    Frames(40);
    Shot("burst");
}

}  // namespace
