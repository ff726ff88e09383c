/*
 * Runs a colour flash over a stored list of sprite renderers. StartBlink gathers the list on first
 * use, paints the flash colour and enables the component; Update waits out the hold, then raises
 * Rate to blend back and finally disables the component, so an idle wall does no work. A hit
 * during a flash starts it over.
 */
#include "game/gameplay/WhiteBlink.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/gameplay/LaserManager.hpp"

namespace game {

SHARDFALL_COMPONENT(WhiteBlink) {
    type.Field("oldColor", &WhiteBlink::oldColor)
        .Field("whiteColor", &WhiteBlink::whiteColor)
        .Field("Rate", &WhiteBlink::Rate)
        .Field("isStartBlink", &WhiteBlink::isStartBlink)
        .Field("isInited", &WhiteBlink::isInited);
}

namespace {
const engine::StaticReset kReset([] { WhiteBlink::TargetWhiteColor = engine::Color::White(); });
}  // namespace

void WhiteBlink::Init() {
    if (isInited) return;
    isInited = true;
    sprList.clear();
    // The object's own renderer is preferred; direct children are searched only when it has none.
    if (auto* own = GetComponent<engine::SpriteRenderer>()) {
        sprList.emplace_back(own);
    } else {
        for (int k = 0; k < transform().childCount(); ++k)
            if (auto* spr = transform().GetChild(k)->gameObject().GetComponent<engine::SpriteRenderer>())
                sprList.emplace_back(spr);
    }
    // Read once, before the first flash tints anything; a later read could store a half-faded
    // colour.
    if (!sprList.empty()) oldColor = sprList.back()->color;
}

void WhiteBlink::StartBlink() {
    StartBlink(LaserManager::instance ? LaserManager::instance->GetFaverLevel() : 0);
}

void WhiteBlink::StartBlink(int faverLevel) {
    Init();
    if (sprList.empty()) return;
    isStartBlink = true;
    ComputeWhiteColor(faverLevel);
    SetColor(whiteColor);
    SetEnabled(true);
    Rate = 0;
    lastTime.IntoCoolDown(0);
}

void WhiteBlink::ComputeWhiteColor(int faverLevel) {
    float factor = 0.1f;
    switch (faverLevel) {
        case 1:
            factor = 0.3f;
            break;
        case 2:
            factor = 0.6f;
            break;
        case 3:
            factor = 1.0f;
            break;
        default:
            // Levels above 3 count as 3, and those below 1 get the faintest flash.
            factor = faverLevel > 3 ? 1.0f : 0.1f;
            break;
    }
    // At level 1, a channel of 0.2 moving toward 1.0 becomes 0.2 + 0.8 x 0.3 = 0.44.
    whiteColor = engine::Color::Lerp(oldColor, TargetWhiteColor, factor);
}

void WhiteBlink::Start() {
    // A flash may have begun before Start runs, and must not be cut off.
    if (!isStartBlink) SetEnabled(false);
}

void WhiteBlink::Update() {
    if (!isStartBlink) return;
    lastTime.Update(engine::Time::deltaTime());
    if (!lastTime.IsColdDown()) return;
    Rate += 0.05f;
    if (Rate > 1) {
        Rate = 0;
        isStartBlink = false;
        SetEnabled(false);
        // The stored colour is set outright at the end, so rounding in the steps leaves no tint.
        SetColor(oldColor);
        return;
    }
    SetColor(engine::Color::Lerp(whiteColor, oldColor, Rate));
}

void WhiteBlink::SetColor(engine::Color c) {
    for (auto& spr : sprList)
        if (spr) spr->color = c;
}

}  // namespace game
