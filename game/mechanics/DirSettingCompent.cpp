/*
 * Resolves both values on first request and then answers from the cached fields, which level data
 * may also fill directly.
 */
#include "game/mechanics/DirSettingCompent.hpp"

#include <cmath>

#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"

namespace game {

SHARDFALL_COMPONENT(DirSettingCompent) {
    type.Field("StartPosObject", &DirSettingCompent::StartPosObject)
        .Field("DirPosObject", &DirSettingCompent::DirPosObject)
        .Field("posStart", &DirSettingCompent::posStart)
        .Field("direction", &DirSettingCompent::direction);
}

namespace {
// Zero stands for "not read yet", so a start that really lies at the origin is read again on each
// call.
bool IsZero(engine::Vec2 v) {
    return std::fabs(v.x) < 0.000001f && std::fabs(v.y) < 0.000001f;
}
}  // namespace

engine::Vec2 DirSettingCompent::GetStartPos() {
    if (IsZero(posStart))
        if (engine::GameObject* o = StartPosObject.get()) posStart = o->transform().position().xy();
    return posStart;
}

// Start (1, 1) and marker (4, 5) give (0.6, 0.8).
engine::Vec2 DirSettingCompent::GetDir() {
    if (IsZero(direction))
        if (engine::GameObject* o = DirPosObject.get())
            direction = (o->transform().position().xy() - posStart).Normalized();
    return direction;
}

}  // namespace game
