/*
 * Opens the game screen and reports what keeps a level from starting. Both ways in run Prepare
 * before loading a scene, so the loader, event system, slicing rules and error handler are ready
 * when the scene's objects arrive. Failures found by Open go through Fail, while those found
 * later, when the level is made, reach ShowError through LaserManager's callback.
 */
#include "game/GameStart.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/resources/JsonSceneLoader.hpp"
#include "engine/slicing/SlicingSystem.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/DataManager.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/slicing/SliceRules.hpp"

namespace game {

namespace {

// A plain label over the game screen, so a broken install says what is wrong instead of showing
// an empty field.
void ShowError(const std::string& message) {
    // Reuses the scene's canvas if it has one; after a failed load there may be none, so the label
    // brings its own.
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    if (!canvas) {
        canvas = &engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>();
    }
    auto& label = engine::GameObject::Create("ErrorText", &canvas->transform());
    auto& rect = label.AddComponent<engine::RectTransform>();
    rect.anchorMin = {0.05f, 0.4f};
    rect.anchorMax = {0.95f, 0.6f};
    // With no extra size the label fills exactly its anchors' box: 5 to 95 percent of the width
    // and 40 to 60 percent of the height.
    rect.sizeDelta = {0, 0};
    auto& text = label.AddComponent<engine::Text>();
    text.fontSize = 28;
    text.SetText(message);
}

GameStartResult Fail(std::string message) {
    engine::log::Error("GameStart: {}", message);
    ShowError(message);
    // The message is moved out last, after the log and the screen have used it.
    return {false, std::move(message)};
}

}  // namespace

namespace {
void Prepare() {
    engine::InstallSceneLoader();
    engine::EventSystem::Ensure();
    SliceRules::Install(engine::slicing::SlicingSystem::Get());
    LaserManager::onLevelError = [](const std::string& error) { ShowError(error); };
}
}  // namespace

bool GameStart::OpenScene(const std::string& scene) {
    Prepare();
    return engine::SceneManager::LoadScene(scene);
}

GameStartResult GameStart::Open(int level) {
    Prepare();
    if (!engine::SceneManager::LoadScene(kGameScene))
        return Fail(std::string("the game screen (scene \"") + kGameScene + "\") could not be loaded");
    // Read only after the scene has loaded, as the manager is expected to come with it.
    LaserManager* lm = LaserManager::instance;
    if (!lm) return Fail(std::string("the scene \"") + kGameScene + "\" has no LaserManager");
    const DataManager& data = DataManager::instance();
    if (!data.LoadError().empty()) return Fail("the level table cannot be used: " + data.LoadError());
    if (level > 0) {
        // Checked after the table's own error, so a broken table is not reported as a level out of
        // range. Zero or less skips this and leaves the manager's level alone.
        if (level > lm->levelMax)
            return Fail("level " + std::to_string(level) + " is not in the level table (levels 1 to " +
                        std::to_string(lm->levelMax) + ")");
        lm->level = level;
    }
    return {true, ""};
}

std::string GameStart::LevelError() {
    return LaserManager::instance ? LaserManager::instance->levelError : "no game manager";
}

// Press and release are injected back to back at the same point, so there is no movement between
// them.
void GameStart::Tap(float x, float y) {
    engine::Input::InjectPointer(true, {x, y});
    engine::Input::InjectPointer(false, {x, y});
}

}  // namespace game
