/*
 * Forwards to the delay and template helpers and adds the null checks around transform access.
 */
#include "game/mechanics/SmartCodeHelper.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "game/core/DelayActive.hpp"
#include "game/data/TemplatePathConfig.hpp"

namespace game {

engine::GameObject* SmartCodeHelper::setDelayActive(float delayTime, engine::GameObject* obj) {
    return DelayActive::setDelayActive(delayTime, obj);
}

void SmartCodeHelper::SetScale(engine::GameObject* obj, float scale) {
    // One factor goes to all three axes, replacing the old local scale; a null object is ignored.
    if (obj) obj->transform().SetLocalScale({scale, scale, scale});
}

engine::GameObject* SmartCodeHelper::PlayEffect(std::string_view path, engine::Vec2 pos) {
    engine::GameObject* o = TemplatePathConfig::Create(path);
    // A failed creation skips placement and passes null on.
    if (o) o->transform().SetPosition(engine::Vec3{pos.x, pos.y, 0});
    return o;
}

}  // namespace game
