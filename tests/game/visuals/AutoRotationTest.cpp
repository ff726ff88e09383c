#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "game/gameplay/AutoRotation.hpp"
#include "support/EngineTest.hpp"

using namespace game;

namespace {
class AutoRotationTest : public EngineTest {
  protected:
    AutoRotation& Spinner() {
        auto& o = engine::GameObject::Create("spinner");
        return o.AddComponent<AutoRotation>();
    }
    // The turn of each of the next n frames.
    std::vector<float> Turns(AutoRotation& r, int n) {
        std::vector<float> out;
        for (int k = 0; k < n; ++k) {
            const float before = r.transform().localRotation();
            Frames(1);
            out.push_back(r.transform().localRotation() - before);
        }
        return out;
    }
};

void ExpectTurns(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-4f) << "frame " << k;
}
}  // namespace

TEST_F(AutoRotationTest, StepsEndExactlyOnTheStepSizeThenPause) {
    auto& r = Spinner();
    r.IsWaitRotate = true;
    r.MoveRoate = -12;  // made non-negative at start-up
    r.WaitRotateLastTime = 1;
    auto turns = Turns(r, 3);
    ExpectTurns(turns, {5, 5, 2});
    // About one second of pause (60 frames, one more if the float count-down lands just above 0).
    int paused = 0;
    while (Turns(r, 1).front() == 0 && paused < 100) ++paused;
    EXPECT_GE(paused, 60);
    EXPECT_LE(paused, 61);
    ExpectTurns(Turns(r, 2), {5, 2});
}

TEST_F(AutoRotationTest, DelayAndYoyoSwing) {
    auto& r = Spinner();
    r.delayTime = 0.05f;
    r.rotate = -4;
    r.IsYOYORotate = true;
    r.YoyoRoate = 10;
    // Waits out the delay (three frames), then swings to just past 10 degrees and back.
    ExpectTurns(Turns(r, 3), {0, 0, 0});
    ExpectTurns(Turns(r, 6), {-4, -4, -4, 4, 4, 4});
    EXPECT_NEAR(r.transform().localRotation(), 0, 1e-4f);
}
