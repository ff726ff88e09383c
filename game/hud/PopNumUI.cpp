/*
 * Adds up the points from PopPointNum events and shows them as texts under this widget. A gain
 * that arrives with the cooldown over is shown at once; others wait in complitePointTemp until
 * Update finds the cooldown finished. Both paths empty the sum and restart the cooldown.
 */
#include "game/hud/PopNumUI.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameEvent.hpp"
#include "game/data/TemplatePathConfig.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/hud/HudListen.hpp"
#include "game/util/CompmentHelper.hpp"
#include "game/util/RandomHelper.hpp"

namespace game {

SHARDFALL_COMPONENT(PopNumUI) {
    type.Field("complitePointTemp", &PopNumUI::complitePointTemp);
}

void PopNumUI::Start() {
    // Ends the cooldown up front so that the first gain shows without a wait.
    cd.EndCoolDown();
    hud::ListenInt(*this, GameEvent::PopPointNum, [this](int n) { complitePercent(n); });
    hud::Listen(*this, GameEvent::FlushClickpercent, [this] { FlushClickpercent(); });
}

// The argument is a number of points, despite its name. Gains of 5, then 3 and 4 within the
// cooldown, show "+ 5" at once and "+ 7" when it ends.
void PopNumUI::complitePercent(int percent) {
    complitePointTemp += percent;
    if (!cd.IsColdDown()) return;
    showComplitePercent(complitePointTemp);
    complitePointTemp = 0;
    cd.IntoCoolDown(0);
}

void PopNumUI::Update() {
    cd.Update(engine::Time::deltaTime());
    // Without the test for zero the cooldown would restart while idle, and a gain after a pause
    // could be held back.
    if (cd.IsColdDown() && complitePointTemp != 0) {
        showComplitePercent(complitePointTemp);
        complitePointTemp = 0;
        cd.IntoCoolDown(0);
    }
}

void PopNumUI::FlushClickpercent() {
    const LaserManager* lm = LaserManager::instance;
    // Old pop-ups are cleared just when the percentage is back at 0, so ordinary progress leaves
    // them in place.
    if (!lm || lm->GetPercent() != 0) return;
    CompmentHelper::RemoveAllChildren(transform());
}

void PopNumUI::showComplitePercent(int percent) {
    if (percent <= 0) return;
    engine::GameObject* pop = TemplatePathConfig::Create(kPopText);
    if (!pop) return;
    pop->transform().SetParent(&transform(), false);
    const float x = RandomHelper::RangeMinuseXToPluseX(150);
    const float y = RandomHelper::RangeMinuseXToPluseX(50);
    // Through the rect too, or the next layout in the new parent would move it back.
    if (auto* rect = pop->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({x, y});
    pop->transform().SetLocalPosition({x, y, 0});
    if (auto* label = pop->GetComponentInChildren<engine::Text>())
        label->SetText("+ " + std::to_string(percent));
}

}  // namespace game
