/*
 * Steps small hand-built objects frame by frame to pin the timing of the HUD's fades, blinks,
 * floating text and step runner, plus the colour lookup of the palette. Each test creates its own
 * object, attaches the component and compares values after a known number of frames. Many counts
 * include one frame more than the plain duration, because a component's first frame or its
 * finishing step takes one. Several tests also check what remains afterwards: whether the object
 * is still active and whether the component has removed itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/hud/FontFly.hpp"
#include "game/hud/Progress.hpp"
#include "game/hud/SpriteFade.hpp"
#include "game/hud/TextColorSetting.hpp"
#include "game/hud/UIImageFade.hpp"
#include "game/hud/UITextBlink.hpp"
#include "game/hud/UITextFade.hpp"
#include "support/EngineTest.hpp"

namespace {

// Frames of 1/60 s, so 15 frames are 0.25 s.
class FadesBlinksTest : public EngineTest {};

TEST_F(FadesBlinksTest, AnImageFadeOutHalvesAtHalfTimeThenHidesItsObject) {
    auto& o = engine::GameObject::Create("Image");
    auto& image = o.AddComponent<engine::Image>();
    // The alpha of 0.3 differs from both ends of the fade, so the next check proves that the
    // fade-out sets it to 1 itself, before any frame runs.
    image.color = {0.2f, 0.4f, 0.6f, 0.3f};
    game::UIImageFade::AddFadeOut(image, 0.5f, 0);
    EXPECT_FLOAT_EQ(image.color.a, 1) << "starts opaque";
    Frames(1);  // the fade's first frame
    Frames(15);
    // Half of 30 frames gives 0.5. One frame moves the alpha by about 0.033, so the tolerance
    // allows for being one frame off.
    EXPECT_NEAR(image.color.a, 0.5f, 0.04f);
    EXPECT_FLOAT_EQ(image.color.r, 0.2f) << "only the alpha changes";
    Frames(16);
    EXPECT_FLOAT_EQ(image.color.a, 0);
    EXPECT_FALSE(o.activeSelf());
    Frames(1);
    EXPECT_EQ(o.GetComponent<game::UIImageFade>(), nullptr) << "the fade removed itself";
}

TEST_F(FadesBlinksTest, ATextFadeInRisesFromItsAlphaAndStaysShown) {
    auto& o = engine::GameObject::Create("Label");
    auto& label = o.AddComponent<engine::Text>();
    label.color.a = 0;
    game::UITextFade::AddFadeIn(label, 1, 0);
    // One first frame plus 30 of the 60 that a 1 s fade takes.
    Frames(31);
    EXPECT_NEAR(label.color.a, 0.5f, 0.03f);
    Frames(31);
    EXPECT_FLOAT_EQ(label.color.a, 1);
    EXPECT_TRUE(o.activeSelf());
}

TEST_F(FadesBlinksTest, ASpriteFadeOutNeverHidesItsObject) {
    auto& o = engine::GameObject::Create("Sprite");
    auto& sprite = o.AddComponent<engine::SpriteRenderer>();
    game::SpriteFade::AddFadeOut(sprite, 0.5f);
    // Ten frames more than the 0.5 s fade needs, so a late hide would be noticed too.
    Frames(40);
    EXPECT_FLOAT_EQ(sprite.color.a, 0);
    EXPECT_TRUE(o.activeSelf());
}

TEST_F(FadesBlinksTest, FadesWithoutATargetRemoveThemselves) {
    auto& o = engine::GameObject::Create("Empty");
    auto& fade = o.AddComponent<game::UIImageFade>();
    // Drops the target before the first frame, so the fade has to finish without touching an
    // image.
    fade.sprite.reset();
    Frames(2);
    EXPECT_FALSE(o.activeSelf()) << "an image fade-out hides its object even then";
    EXPECT_EQ(o.GetComponent<game::UIImageFade>(), nullptr);
}

TEST_F(FadesBlinksTest, ABlinkWaitsThenSwingsBetweenItsMinimumAndFull) {
    auto& o = engine::GameObject::Create("Label");
    auto& label = o.AddComponent<engine::Text>();
    o.AddComponent<game::UITextBlink>();
    Frames(1);
    Frames(72);  // the 1.2 s delay
    EXPECT_FLOAT_EQ(label.color.a, 1);
    Frames(15);
    // Half of the half-second fall from 1 to 0.2: 1 - 0.8 / 2 = 0.6.
    EXPECT_NEAR(label.color.a, 0.6f, 0.04f) << "falling";
    // The turns: at the bottom (0.2) and the top (1), half a second (and the turning frame) apart.
    std::vector<int> bottoms, tops;
    // The loop begins 15 frames into the first fall, so the turns come near frames 16, 47, 78 and
    // 109, and 140 frames hold two of each kind.
    for (int f = 1; f <= 140; ++f) {
        Frames(1);
        // Exact comparison works because the alpha is set to the limit itself at a turn. Each
        // limit must also show for one frame only, or the second entry would be the neighbouring
        // frame and the gaps below would fail.
        if (label.color.a == 0.2f) bottoms.push_back(f);
        if (label.color.a == 1.0f) tops.push_back(f);
    }
    ASSERT_GE(bottoms.size(), 2u);
    ASSERT_GE(tops.size(), 2u);
    EXPECT_NEAR(tops[0] - bottoms[0], 31, 1);
    EXPECT_NEAR(bottoms[1] - tops[0], 31, 1);
    EXPECT_NEAR(tops[1] - bottoms[1], 31, 1);
}

TEST_F(FadesBlinksTest, FloatingTextRisesItsLengthInTwentyFourFramesThenStays) {
    auto& o = engine::GameObject::Create("Pop");
    auto& rect = o.AddComponent<engine::RectTransform>();
    o.AddComponent<game::FontFly>();
    Frames(24);
    // 120 units in 24 frames are 5 units a frame.
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 120);
    Frames(5);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 120);
    EXPECT_EQ(o.GetComponent<game::FontFly>(), nullptr);
}

TEST_F(FadesBlinksTest, PaletteColoursByNumber) {
    auto& o = engine::GameObject::Create("Palette");
    auto& palette = o.AddComponent<game::TextColorSetting>();
    palette.color1 = {1, 0, 0, 1};
    palette.color2 = {0, 1, 0, 1};
    palette.colorList = {{0, 0, 1, 1}, {1, 1, 0, 1}};
    const engine::Color black{0, 0, 0, 1};
    struct Case {
        int n;
        engine::Color expected;
    };
    // Number 3 reads the second list entry, so the blue first entry is never expected. Numbers
    // outside 1 to 3, zero and negatives included, fall back to opaque black.
    for (const Case& c : {Case{1, palette.color1}, Case{2, palette.color2}, Case{3, palette.colorList[1]},
                          Case{4, black}, Case{6, black}, Case{0, black}, Case{-1, black}})
        EXPECT_EQ(palette.GetColorByNum(c.n), c.expected) << c.n;
    EXPECT_EQ(palette.color3(), palette.colorList[1]);
}

TEST_F(FadesBlinksTest, AStepRunnerRunsStepsInOrderThenCompletesAndGoes) {
    struct Counted : game::GameProgressStep {
        int updates = 0, need = 0;
        bool IsStepOver() override { return updates >= need; }
        void UpdateStep() override { ++updates; }
    };
    auto& o = engine::GameObject::Create("Steps");
    auto& progress = o.AddComponent<game::Progress>();
    int done = 0, stepsDone = 0;
    // The middle step needs no update at all, which tests that the runner goes straight through it
    // instead of spending a frame on it.
    for (int need : {2, 0, 1}) {
        auto step = std::make_unique<Counted>();
        step->need = need;
        step->SetComplite(std::make_shared<game::GameHandler>(std::function<void()>([&] { ++stepsDone; })));
        // The runner takes ownership of the step. The callbacks refer to local counters, so they
        // have to run before the test returns.
        progress.stepList.push_back(std::move(step));
    }
    progress.SetComplite(std::make_shared<game::GameHandler>(std::function<void()>([&] { ++done; })));
    // The first step gets its two updates in these frames. The third frame finds it over, passes
    // the zero-update step as well, and so reports two completions together.
    Frames(2);
    EXPECT_EQ(stepsDone, 0);
    Frames(1);
    EXPECT_EQ(stepsDone, 2) << "a step that is over at once runs in the same frame";
    Frames(2);
    EXPECT_EQ(stepsDone, 3);
    EXPECT_EQ(done, 1);
    // Searched by name because `o` and `progress` must not be used once the object has been
    // destroyed.
    EXPECT_EQ(engine::GameObject::Find("Steps"), nullptr) << "the runner's object is gone";

    // An empty runner completes on its first frame.
    auto& empty = engine::GameObject::Create("Empty").AddComponent<game::Progress>();
    int emptyDone = 0;
    // Set before any frame runs, as completion is reported on the very first one.
    empty.SetComplite(std::make_shared<game::GameHandler>(std::function<void()>([&] { ++emptyDone; })));
    Frames(1);
    EXPECT_EQ(emptyDone, 1);
}

}  // namespace
