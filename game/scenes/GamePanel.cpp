/*
 * Keeps the live panels in one file-wide list and derives the game's pause from it. Awake adds a
 * panel, OnDestroy removes it and CloseTop marks it as closing; each of them then calls
 * UpdatePause, which touches the time scale only when the paused state flips.
 */
#include "game/scenes/GamePanel.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "game/scenes/UICommen.hpp"

namespace game {

SHARDFALL_COMPONENT(GamePanel) {
    type.Field("pausesGame", &GamePanel::pausesGame);
}
SHARDFALL_COMPONENT(PanelKeys) {}

namespace {
std::vector<GamePanel*> g_open;
bool g_paused = false;
float g_scaleBefore = 1;
const engine::StaticReset kReset([] {
    g_open.clear();
    g_paused = false;
    g_scaleBefore = 1;
});
}  // namespace

const std::vector<GamePanel*>& GamePanel::Open() {
    return g_open;
}

void GamePanel::Awake() {
    g_open.push_back(this);
    UpdatePause();
}

void GamePanel::OnDestroy() {
    std::erase(g_open, this);
    UpdatePause();
}

void GamePanel::UpdatePause() {
    // A closing panel may still be in the list, but it no longer holds the pause.
    const bool pause = std::any_of(g_open.begin(), g_open.end(),
                                   [](const GamePanel* p) { return p->pausesGame && !p->closing_; });
    if (pause == g_paused) return;
    g_paused = pause;
    if (pause) {
        // Saved only on the step from running to paused, so a second pausing panel cannot save the
        // 0 set for the first. A scale of 0.5 comes back as 0.5 however many panels were stacked.
        g_scaleBefore = engine::Time::timeScale();
        engine::Time::SetTimeScale(0);
    } else {
        engine::Time::SetTimeScale(g_scaleBefore);
    }
}

engine::GameObject* GamePanel::Open(const std::string& templatePath) {
    // Every panel goes through the one opener, so they all find the canvas the same way.
    engine::GameObject* opener = engine::GameObject::Find("PanelOpener");
    if (!opener) opener = &engine::GameObject::Create("PanelOpener");
    auto& ui = opener->GetOrAddComponent<UICommen>();
    ui.OpenUITemplate = templatePath;
    return ui.OpenUI();
}

bool GamePanel::CloseTop() {
    for (auto it = g_open.rbegin(); it != g_open.rend(); ++it) {
        // Passing over panels already marked lets a second call in the same frame reach the next
        // one down, and lets the loop in CloseAll end.
        if ((*it)->closing_) continue;
        GamePanel* top = *it;
        top->closing_ = true;
        if (auto* close = top->GetComponent<UICommen>())
            close->CloseUI();
        else
            engine::Destroy(&top->gameObject());
        // Time runs again at once, not at the end of the frame.
        UpdatePause();
        return true;
    }
    return false;
}

void GamePanel::CloseAll() {
    while (CloseTop()) {
    }
}

void GamePanel::TogglePause() {
    if (!CloseTop()) Open(kPausePanel);
}

void PanelKeys::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Escape)) GamePanel::TogglePause();
}

}  // namespace game
