/*
 * Checks how physics settings are read from JSON with some bad entries, from text that is no JSON
 * at all, and from the project's own file. Each test opens its LogCapture before loading, so the
 * messages can be checked along with the values.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/physics/PhysicsSettings.hpp"

using namespace engine;

TEST(PhysicsSettings, ParsesTheMatrixAndSkipsBadEntriesWithALogLine) {
    LogCapture log;
    auto s = PhysicsSettings::Parse(R"({"gravity": [0, -5], "velocityIterations": 6,
        "ignoreCollisions": [[9, 0], [3, 16], "x", [2]], "positionIterations": 0})",
                                    "test.json");
    EXPECT_EQ(s.gravity, (Vec2{0, -5}));
    EXPECT_EQ(s.velocityIterations, 6);
    EXPECT_EQ(s.positionIterations, 3);  // out of range: the default kept
    EXPECT_FALSE(s.Collides(9, 0));
    EXPECT_FALSE(s.Collides(0, 9));  // symmetric
    EXPECT_TRUE(s.Collides(9, 10));
    // The pair [3,16] is dropped whole rather than clamped to the last layer, so 3 and 15 still
    // collide.
    EXPECT_TRUE(s.Collides(3, 15));
    EXPECT_TRUE(
        log.Contains("physics settings \"test.json\": ignored pair [3,16] is not two layers from 0 to 15"));
    EXPECT_TRUE(log.Contains("ignored pair \"x\""));
    EXPECT_TRUE(log.Contains("\"positionIterations\" must be an integer from 1 to 100, got 0"));

    auto broken = PhysicsSettings::Parse("{not json", "broken.json");
    EXPECT_TRUE(broken.Collides(9, 0));
    EXPECT_TRUE(log.Contains("physics settings \"broken.json\": not a JSON object; using the defaults"));
}

// The project's own file: bullets (9) fly through targets (0, 8), no-cut pieces (15) and each other,
// and meet walls (10, 12, 14) and trigger areas (11).
TEST(PhysicsSettings, ProjectFileKeepsBulletsOffTargets) {
    LogCapture log;
    auto s = PhysicsSettings::LoadProject();
    for (int l : {0, 8, 9, 15}) EXPECT_FALSE(s.Collides(9, l)) << l;
    for (int l : {10, 11, 12, 14}) EXPECT_TRUE(s.Collides(9, l)) << l;
    EXPECT_TRUE(s.Collides(15, 12));
    // An empty log shows that loading the project file reported no skipped pair and no fallback to
    // the defaults.
    EXPECT_TRUE(log.lines().empty());
}
