/*
 * Waits for a delay, creates an effect from a template path, places it and removes itself.
 * setDelayPlayEffect builds a carrier object and returns the component, so that setScale can be
 * chained before the first Update reads the values. Update ends in clear even when no effect was
 * made, so a bad path does not leave the timer behind.
 */
#include "game/core/DelayPlayEffect.hpp"

#include <utility>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "game/data/TemplatePathConfig.hpp"

namespace game {

SHARDFALL_COMPONENT(DelayPlayEffect) {
    type.Field("delayTime", &DelayPlayEffect::delayTime)
        .Field("effectTemplate", &DelayPlayEffect::effectTemplate)
        .Field("IsNeedDestroyObj", &DelayPlayEffect::IsNeedDestroyObj)
        .Field("pos", &DelayPlayEffect::pos)
        .Field("scale", &DelayPlayEffect::scale);
}

DelayPlayEffect& DelayPlayEffect::setDelayPlayEffect(float delayTime, std::string effectTemplatePath,
                                                     engine::Vec2 vpos) {
    auto& d = engine::GameObject::Create("DelayPlayEffect").AddComponent<DelayPlayEffect>();
    d.delayTime = delayTime;
    d.effectTemplate = std::move(effectTemplatePath);
    d.pos = vpos;
    // Lets clear destroy the carrier object as a whole instead of only this component.
    d.IsNeedDestroyObj = true;
    return d;
}

DelayPlayEffect& DelayPlayEffect::setScale(float vscale) {
    scale = vscale;
    return *this;
}

void DelayPlayEffect::Update() {
    // A destroyed timer can still be updated before it is gone, and a second pass would create the
    // effect again.
    if (IsDestroyPending()) return;
    delayTime -= engine::Time::deltaTime();
    if (delayTime > 0) return;
    if (!effectTemplate.empty()) {
        if (auto* effect = TemplatePathConfig::Create(effectTemplate)) {
            effect->transform().SetPosition(engine::Vec3(pos.x, pos.y, 0));
            // A scale of 1 leaves the size set in the template alone; another value replaces it on
            // all three axes.
            if (scale != 1) effect->transform().SetLocalScale(engine::Vec3(scale, scale, scale));
        }
    }
    clear();
}

void DelayPlayEffect::clear() {
    if (IsNeedDestroyObj)
        engine::Destroy(&gameObject());
    else
        engine::Destroy(this);
}

}  // namespace game
