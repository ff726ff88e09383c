/*
 * Shows the running combo and ends it when no change comes in time. Each combo event picks one of
 * two labels, restarts comboTime and enables the component; when the time runs out, Update clears
 * the shared SumCombo, shrinks the widget and disables the component. isNeedResetScaleY carries
 * the shrunken state over to the next event, which grows the widget back. The background's opacity
 * is driven alongside, through ComboBGUI.
 */
#include "game/hud/ComboNumUI.hpp"

#include <cstdio>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/core/GameEvent.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/hud/ComboBGUI.hpp"
#include "game/hud/HudListen.hpp"
#include "game/util/RandomHelper.hpp"
#include "game/util/SpriteHelper.hpp"

namespace game {

SHARDFALL_COMPONENT(ComboNumUI) {
    type.Field("text1", &ComboNumUI::text1)
        .Field("text2", &ComboNumUI::text2)
        .Field("great", &ComboNumUI::great)
        .Field("ani", &ComboNumUI::ani);
}

namespace {
void SetLabel(engine::Text& label, int value) {
    std::string s = std::to_string(value);
    if (label.text != s) label.SetText(std::move(s));
}
}  // namespace

void ComboNumUI::Start() {
    if (!ani) ani = GetComponent<engine::Animator>();
    hud::Listen(*this, GameEvent::FlushCombo, [this] { FlushCombo(); });
    // The scale must be stored before the next line zeroes it, since FlushCombo grows the widget
    // back to it. Only y is read, and it serves for all three axes.
    scaleY = transform().localScale().y;
    transform().SetLocalScale({0, 0, 1});
    // With the timer already ended, the first Update takes the expiry path and sets
    // isNeedResetScaleY; without that, the first combo would stay at zero scale.
    comboTime.EndCoolDown();
    // The level start's combo reset was sent before this widget listened; its first banner comes
    // at once all the same.
    greatCD.EndCoolDown();
}

void ComboNumUI::SetAllActive(bool active) {
    if (text1) text1->gameObject().SetActive(active);
    if (text2) text2->gameObject().SetActive(active);
    if (great) great->gameObject().SetActive(active);
    if (!active) {
        greatCD.EndCoolDown();
        if (ComboBGUI::instance) ComboBGUI::instance->BackToZeroAlpha();
    }
}

void ComboNumUI::FlushCombo() {
    LaserManager* lm = LaserManager::instance;
    const int c = lm ? lm->SumCombo : 0;
    if (c == 0) {
        SetAllActive(false);
        return;
    }
    if (isNeedResetScaleY) {
        isNeedResetScaleY = false;
        // A shrink may still be running from the last combo, and would fight the new tween over
        // the same scale.
        engine::Tweens::Kill(transform(), false);
        engine::Tweens::ScaleTo(transform(), {scaleY, scaleY, scaleY}, 0.15f);
    }
    const bool big = c > 150;
    if (text1) text1->gameObject().SetActive(!big);
    if (text2) text2->gameObject().SetActive(big);
    if (big) {
        RandSetGreat();
        if (text2) SetLabel(*text2, c);
    } else {
        if (great) great->gameObject().SetActive(false);
        if (text1) SetLabel(*text1, c);
    }
    comboTime.IntoCoolDown(0);
    SetEnabled(true);
    if (ComboBGUI::instance) ComboBGUI::instance->SetCombo(c);
}

void ComboNumUI::RandSetGreat() {
    if (!greatCD.IsColdDown()) return;
    const LaserManager* lm = LaserManager::instance;
    // New banners come at most every 0.3 s from a combo of 250 on, and every 0.5 s below it.
    greatCD.ResetCoolTime(lm && lm->SumCombo >= 250 ? 0.3f : 0.5f, 0);
    const int k = RandomHelper::RangeInt(1, 10);
    char path[32];
    // A k of 3 gives "Image/T/T_03".
    std::snprintf(path, sizeof path, "Image/T/T_%02d", k);
    if (great) {
        SpriteHelper::ChangeTextrue(path, *great);
        great->gameObject().SetActive(true);
    }
    if (ani) ani->Play("ComboT", 0, 0);
}

void ComboNumUI::Update() {
    const float dt = engine::Time::deltaTime();
    greatCD.Update(dt);
    comboTime.Update(dt);
    if (!comboTime.IsColdDown()) return;
    // Written without sending a combo event, so FlushCombo does not hide the labels and they stay
    // visible while the widget shrinks.
    if (LaserManager* lm = LaserManager::instance) lm->SumCombo = 0;
    engine::Tweens::ScaleTo(transform(), {0, 0, 0}, 0.15f);
    isNeedResetScaleY = true;
    if (ComboBGUI::instance) ComboBGUI::instance->BackToZeroAlpha();
    SetEnabled(false);
}

}  // namespace game
