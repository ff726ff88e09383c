/*
 * Swaps the local position between the remembered place and the far one, adding the component on
 * first use through the static call.
 */
#include "game/mechanics/ObjectHide.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"

namespace game {

SHARDFALL_COMPONENT(ObjectHide) {
    type.Field("OldPos", &ObjectHide::OldPos).Field("IsVisible", &ObjectHide::IsVisible);
}

void ObjectHide::SetVisible(engine::GameObject* obj, bool vIsVisible) {
    if (obj) obj->GetOrAddComponent<ObjectHide>().SetVisible(vIsVisible);
}

void ObjectHide::SetVisible(bool vIsVisible) {
    // Saved only while visible; a second hide would otherwise store FarAwayPos as the place to
    // return to.
    if (IsVisible) OldPos = transform().localPosition();
    transform().SetLocalPosition(vIsVisible ? OldPos : FarAwayPos);
    IsVisible = vIsVisible;
}

}  // namespace game
