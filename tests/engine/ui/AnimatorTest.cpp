/*
 * Plays JSON animation clips on a small image-and-label tree and checks the values they write,
 * then feeds the clip parser good and bad text. The animator finds its clips by path under the
 * resource root, so the fixture points that root at the test data and puts it back afterwards.
 * Play writes the pose at once, and later frames advance it by a sixtieth of a second. The last
 * test leaves the root alone, so it reads the real assets.
 */
#include "engine/ui/Animator.hpp"

#include <gtest/gtest.h>

#include "UiTestSupport.hpp"
#include "engine/resources/Resources.hpp"
#include "engine/ui/AnimationClip.hpp"
#include "engine/ui/Text.hpp"

using namespace engine;

namespace {
class Animators : public UiTest {
  protected:
    // The old root is saved in the initialiser list, before the body replaces it; the destructor
    // needs it so that later tests find their files.
    Animators() : previous_(Resources::Root()) { Resources::SetRoot(SHARDFALL_TEST_DATA "/ui"); }
    ~Animators() override { Resources::SetRoot(previous_); }

    // Builds an image with a label as its child, since the pop clip moves both. Two of the four
    // clips are bad on purpose, so the tests also show that good clips work beside them.
    Animator& MakeAnimated() {
        auto& image = Make("Counter", {0, 0}, {100, 100});
        label_ = &Make<Text>("Label", {0, 0}, {100, 40}, &image.transform());
        auto& a = image.gameObject().AddComponent<Animator>();
        a.clips = {"Anim/Pop", "Anim/Spin", "Anim/Broken", "Anim/Missing"};
        return a;
    }
    std::filesystem::path previous_;
    Text* label_ = nullptr;
};
}  // namespace

TEST_F(Animators, PlaysANamedStateFromItsStartAndHoldsItsLastFrame) {
    auto& a = MakeAnimated();
    auto& t = a.transform();
    auto* image = a.GetComponent<Image>();
    EXPECT_FALSE(a.isPlaying());
    ASSERT_TRUE(a.Play("pop"));
    EXPECT_EQ(t.localScale(), (Vec3{0, 0, 1}));  // two values leave z alone
    EXPECT_EQ(image->color.a, 0);
    // 15 frames are 0.25 s of a one-second clip. The label climbs 100 in that second, so it stands
    // at 25.
    Frames(15);
    EXPECT_NEAR(t.localScale().x, 1, 1e-4f);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(label_->rectTransform().anchoredPosition.y, 25, 1e-3f);
    Frames(45);
    EXPECT_EQ(t.localScale(), (Vec3{1, 1, 1}));
    EXPECT_FALSE(a.isPlaying());
    EXPECT_EQ(a.currentState(), "pop");
    Frames(5);
    EXPECT_EQ(label_->rectTransform().anchoredPosition.y, 100);

    // Playing again restarts it, even from the middle.
    a.Play("pop");
    Frames(6);
    a.Play("pop", -1, 0);
    EXPECT_EQ(t.localScale().x, 0);
    // The last argument is a share of the clip, not seconds; halfway through, the scale is at 2
    // before settling back to 1.
    a.Play("pop", 0, 0.5f);
    EXPECT_EQ(t.localScale().x, 2);
}

TEST_F(Animators, LoopingStatesWrapAround) {
    auto& a = MakeAnimated();
    a.Play("Spin");  // no name in the file: the state is named after it
    // 75 frames are 1.25 s: one full round and a quarter of the next. normalizedTime gives the
    // place within the round, without counting finished ones.
    Frames(75);
    EXPECT_NEAR(a.transform().localScale().x, 1.5f, 1e-3f);
    EXPECT_TRUE(a.isPlaying());
    EXPECT_NEAR(a.normalizedTime(), 0.25f, 1e-3f);
}

TEST_F(Animators, BadClipsAndUnknownStatesAreReportedAndIgnored) {
    auto& a = MakeAnimated();
    EXPECT_TRUE(a.HasState("pop"));
    EXPECT_FALSE(a.HasState("Broken"));
    EXPECT_TRUE(log_.Contains("Broken.anim.json: unknown track property \"colour\""));
    EXPECT_TRUE(log_.Contains("animation clip Anim/Missing not found"));
    EXPECT_FALSE(a.Play("show"));
    EXPECT_TRUE(log_.Contains("Animator on Counter: no state show"));
    // The state exists, but layer 1 is refused, while -1 and 0 are accepted elsewhere.
    EXPECT_FALSE(a.Play("pop", 1));
    Frames(1);
    // A second animator with the same clips reports nothing new.
    log_.Clear();
    MakeAnimated();
    EXPECT_TRUE(log_.lines().empty());
}

TEST(AnimationClips, ParseRefusesMalformedClips) {
    const char* bad[] = {
        "not json",
        "[]",
        R"({"tracks": {}})",
        R"({"tracks": [{"property": "scale"}]})",
        R"({"tracks": [{"property": "scale", "keys": [{"time": 0, "value": [1]}]}]})",
        R"({"tracks": [{"property": "scale", "keys": [{"time": 0, "value": [1, 1]}, {"time": 1, "value": [1, 1, 1]}]}]})",
        R"({"tracks": [{"property": "alpha", "keys": [{"time": 1, "value": 1}, {"time": 0.5, "value": 0}]}]})",
        R"({"tracks": [{"property": "alpha", "keys": [{"time": -1, "value": 1}]}]})",
        R"({"tracks": [{"property": 3, "keys": [{"time": 0, "value": 1}]}]})",
        R"({"length": "long", "tracks": []})",
    };
    for (const char* text : bad) {
        // A new string for each text, so an error left by an earlier one cannot satisfy the check.
        std::string error;
        EXPECT_EQ(AnimationClip::Parse(text, error), nullptr) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    std::string error;
    auto clip = AnimationClip::Parse(
        R"({"tracks": [{"property": "alpha", "keys": [{"time": 0.4, "value": 1}]}]})", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_FLOAT_EQ(clip->length, 0.4f);  // the last key when no length is given
}

TEST(AnimationClips, ExampleClipsInTheAssetsAreValid) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    Engine e;
    LogCapture log;
    int seen = 0;
    for (auto& entry : std::filesystem::directory_iterator(Resources::Root() / "Anim")) {
        std::string file = entry.path().filename().string();
        const std::string ext = ".anim.json";
        // The length test comes first because the subtraction is unsigned and would wrap for short
        // names. It also drops a file called just ".anim.json", which would leave an empty clip
        // name.
        if (file.size() <= ext.size() || file.compare(file.size() - ext.size(), ext.size(), ext) != 0)
            continue;
        EXPECT_NE(AnimationClip::Load("Anim/" + file.substr(0, file.size() - ext.size())), nullptr) << file;
        ++seen;
    }
    // Without this, a folder with no clips would pass.
    EXPECT_GT(seen, 0);
    EXPECT_TRUE(log.lines().empty());
}
