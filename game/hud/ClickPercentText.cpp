/*
 * Counts a point label toward the level manager's total. A points event enables the component,
 * Update paces the steps, and Step moves the number, sends the wave event and plays the pulse,
 * until the number matches and the component disables itself. TempShowingNum holds the number last
 * shown, from which the next step is worked out.
 */
#include "game/hud/ClickPercentText.hpp"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"
#include "game/core/EventDispacher.hpp"
#include "game/core/GameEvent.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/hud/HudListen.hpp"

namespace game {

SHARDFALL_COMPONENT(ClickPercentText) {
    type.Field("text", &ClickPercentText::text).Field("ani", &ClickPercentText::ani);
}

void ClickPercentText::Start() {
    if (!ani)
        if (engine::GameObject* parent = gameObject().parent())
            ani = parent->GetComponent<engine::Animator>();
    hud::Listen(*this, GameEvent::FlushClickpercent, [this] { FlushClickpercent(); });
    hud::ListenInt(*this, GameEvent::PopPointNum, [this](int point) { complitePercent(point); });
    FlushClickpercent();
}

void ClickPercentText::FlushClickpercent() {
    const LaserManager* lm = LaserManager::instance;
    // Only a return to 0 percent is handled here, by setting the label at once; gains are left to
    // Step.
    if (!lm || lm->GetPercent() != 0) return;
    showComplitePercent(0);
}

void ClickPercentText::complitePercent(int /*point*/) {
    // The event's points are ignored because Step reads the full total itself, so several events
    // in a row need no adding up.
    SetEnabled(true);
}

void ClickPercentText::showComplitePercent(int point) {
    TempShowingNum = point;
    if (!text) text = GetComponent<engine::Text>();
    // Labels re-lay out only when their text changes.
    if (text) {
        std::string s = std::to_string(point);
        if (text->text != s) text->SetText(std::move(s));
    }
}

void ClickPercentText::Update() {
    aniDelay.Update(engine::Time::deltaTime());
    checkFrame -= 1;
    if (checkFrame > 0) return;
    checkFrame = 3;
    Step();
}

void ClickPercentText::Step() {
    const LaserManager* lm = LaserManager::instance;
    // Without a manager the target is the shown number itself, so counting stops.
    const int target = lm ? lm->pointSum : TempShowingNum;
    if (TempShowingNum == target) {
        SetEnabled(false);
        return;
    }
    // From 0 to 10 the label shows 3, 5, 6, 7, 10. Counting down, the floor makes steps larger:
    // from 10 to 0 the first one takes 4.
    const int diff = target - TempShowingNum;
    // A third of the way, rounded down; the last three or fewer in one jump.
    const int next = std::abs(diff) <= 3 ? target : TempShowingNum + static_cast<int>(std::floor(diff / 3.0));
    showComplitePercent(next);
    EventDispacher::GetInstance().send(GameEvent::ShowWaveEffect);
    if (aniDelay.IsColdDown() && ani) {
        ani->SetEnabled(true);
        ani->Play("text_texiao_01", 0, 0);
        aniDelay.IntoCoolDown(0);
    }
}

}  // namespace game
