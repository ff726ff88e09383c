/*
 * Loads scenes in the background and checks when their files are read, when the active scene
 * changes and what a bad scene reports. The fixture writes small pictures, templates and a scene
 * to a temporary asset folder; a test then starts a load and runs frames until it is prepared, at
 * progress 0.9, or done. A prepared scene waits for allowSceneActivation and takes over in a later
 * frame. The last test has its own engine, so that it can end it in the middle of a load.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/GameObject.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/resources/JsonSceneLoader.hpp"
#include "engine/resources/Templates.hpp"
#include "support/EngineTest.hpp"
#include "tests/game/visuals/TempAssets.hpp"

using namespace engine;

namespace {

class BackgroundSceneLoadTest : public EngineTest {
  protected:
    // The scene reaches its files by different ways: Pics/a from a sprite, Pics/b through the
    // nested template, Parts/Panel and Pics/c from the Preload list. Not/There doesn't exist and
    // must not make the load fail.
    BackgroundSceneLoadTest() {
        InstallSceneLoader();
        assets_.Picture("Pics/a", 8, 8);
        assets_.Picture("Pics/b", 16, 4);
        assets_.File("Parts/Nested.prefab.json",
                     R"({"name": "Nested", "components": [{"type": "SpriteRenderer", "sprite": "Pics/b"}]})");
        assets_.File("Parts/Panel.prefab.json", R"({"name": "Panel"})");
        // A picture named by a sprite, and a template and a picture named for reading ahead.
        assets_.Picture("Pics/c", 4, 4);
        assets_.File("scenes/Next.scene.json", R"([
            {"name": "holder", "components": [{"type": "SpriteRenderer", "sprite": "Pics/a"},
                                              {"type": "Preload", "paths": ["Parts/Panel", "Pics/c", "Not/There"]}],
             "children": [{"template": "Parts/Nested"}]}])");
    }
    // Frames, a millisecond apart, until the load is prepared (10 s at most); the progress seen
    // at the end of each.
    std::vector<float> RunUntilPrepared(AsyncOperation& op) {
        std::vector<float> seen;
        // A failed load ends the loop through isDone. A load that is already prepared gives an
        // empty list.
        for (int i = 0; i < 10000 && op.progress() < 0.9f && !op.isDone(); ++i) {
            Frames(1);
            seen.push_back(op.progress());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return seen;
    }
    TempAssets assets_;
};

}  // namespace

TEST_F(BackgroundSceneLoadTest, PreparesOffTheMainThreadAndHoldsActivation) {
    auto op = SceneManager::LoadSceneAsync("Next");
    // Set before the first frame, or a quick load could activate the scene before the test looks.
    op->allowSceneActivation = false;
    const auto seen = RunUntilPrepared(*op);
    ASSERT_FALSE(seen.empty());
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    // Only the last value may be 0.9, as the loop stops at the first frame that reaches it.
    for (std::size_t i = 0; i + 1 < seen.size(); ++i) EXPECT_LT(seen[i], 0.9f);

    // Everything it read is cached now: the files may go.
    std::filesystem::remove_all(assets_.root() / "Parts");
    std::filesystem::remove_all(assets_.root() / "Pics");
    EXPECT_NE(Templates::Load("Parts/Panel"), nullptr);
    EXPECT_TRUE(Texture2D::IsCached("Pics/a"));
    EXPECT_TRUE(Texture2D::IsCached("Pics/b"));
    EXPECT_TRUE(Texture2D::IsCached("Pics/c"));
    EXPECT_EQ(Texture2D::Load("Pics/b")->width(), 16);

    // Ten more frames must change nothing while activation is held.
    Frames(10);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Next");
    // The child has no name of its own in the scene; "Nested" comes from its template.
    GameObject* nested = GameObject::Find("holder/Nested");
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->GetComponent<SpriteRenderer>()->texture()->width(), 16);
    EXPECT_FALSE(log_.Contains("texture not found"));
}

TEST_F(BackgroundSceneLoadTest, BadScenesFailWithOneClearLine) {
    struct Case {
        const char* scene;
        const char* text;  // nullptr: no file
        const char* logged;
    };
    const Case cases[] = {
        {"Missing", nullptr, "no resource \"scenes/Missing.scene.json\""},
        {"Broken", "[{\"name\": ", "scenes/Broken.scene.json"},
        {"BadChild", R"([{"template": "Parts/Nope"}])", "Parts/Nope"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        if (c.text) assets_.File(std::string("scenes/") + c.scene + ".scene.json", c.text);
        auto op = SceneManager::LoadSceneAsync(c.scene);
        RunUntilPrepared(*op);
        EXPECT_TRUE(op->isDone());
        EXPECT_TRUE(op->failed());
        // The log isn't cleared between cases, so each expected text has to be one that no other
        // case logs.
        EXPECT_TRUE(log_.Contains(c.logged));
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "Main");
    }
}

// Uses no fixture because the engine must be destroyed within the test.
TEST(BackgroundSceneLoadEnd, AnEngineMayGoWhileALoadRuns) {
    SetConsoleLogLevel(spdlog::level::off);
    TempAssets assets;
    // Eight larger pictures give the load enough work that it can still be running after one
    // frame.
    for (int i = 0; i < 8; ++i) assets.Picture("Pics/p" + std::to_string(i), 256, 256);
    std::string scene = "[";
    for (int i = 0; i < 8; ++i)
        scene += std::string(i ? "," : "") +
                 R"({"components": [{"type": "SpriteRenderer", "sprite": "Pics/p)" + std::to_string(i) +
                 R"("}]})";
    assets.File("scenes/Big.scene.json", scene + "]");
    {
        // Locals go in reverse order: first the handle of the load, then the engine. The assets
        // are declared outside this block, so the files outlast both.
        Engine e;
        InstallSceneLoader();
        auto op = SceneManager::LoadSceneAsync("Big");
        e.Frame();
    }
    EXPECT_EQ(Engine::Current(), nullptr);
}
