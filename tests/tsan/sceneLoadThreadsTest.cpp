// The game screen loaded in the background while frames run, and an engine torn down in the
// middle of a load: the workers and the main thread share only the load's locked state.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../support/EngineTest.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/render/Texture.hpp"
#include "engine/resources/JsonSceneLoader.hpp"
#include "engine/resources/Templates.hpp"

namespace {

class SceneLoadThreads : public EngineTest {};

TEST_F(SceneLoadThreads, GameScreenPreparesWhileFramesRun) {
    engine::Templates::ClearCache();
    engine::Texture2D::ClearCache();
    engine::InstallSceneLoader();
    auto op = engine::SceneManager::LoadSceneAsync("LoginUI");
    op->allowSceneActivation = false;
    for (int i = 0; i < 20000 && op->progress() < 0.9f && !op->isDone(); ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    ASSERT_FALSE(op->failed());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "LoginUI");
}

TEST(SceneLoadThreadsEnd, AnEngineGoesWhileWorkersRead) {
    for (int round = 0; round < 3; ++round) {
        engine::Engine e;
        engine::Templates::ClearCache();
        engine::Texture2D::ClearCache();
        engine::InstallSceneLoader();
        auto op = engine::SceneManager::LoadSceneAsync("LoginUI");
        e.Frame();
    }
    SUCCEED();
}

}  // namespace
