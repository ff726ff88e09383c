/*
 * Refits the rope picture to the joint's two anchors after each frame's updates, until the joint
 * is missing or broken; then it hides the visuals and switches itself off.
 */
#include "game/mechanics/RopeView.hpp"

#include <cmath>

#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Joint2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/util/RotationHelper.hpp"

namespace game {

SHARDFALL_COMPONENT(RopeView) {
    type.Field("line", &RopeView::line).Field("pictureLength", &RopeView::pictureLength);
}

void RopeView::Start() {
    if (!line && transform().childCount() > 0) line = &transform().GetChild(0)->gameObject();
    // Fits the rope at once, so it does not show its authored pose first.
    LateUpdate();
}

void RopeView::LateUpdate() {
    const auto* joint = GetComponent<engine::Joint2D>();
    engine::GameObject* l = line.get();
    if (!joint || joint->broken()) {
        if (l) l->SetActive(false);
        if (auto* pin = GetComponent<engine::SpriteRenderer>()) pin->SetEnabled(false);
        SetEnabled(false);
        return;
    }
    if (!l) return;
    // A joint at its anchor gets equal ends, hence length 0 and a hidden rope.
    const engine::Vec2 a = joint->WorldAnchor(), b = joint->AtAnchor() ? a : joint->WorldConnectedAnchor();
    const engine::Vec2 d = b - a;
    const float length = d.Length();
    l->SetActive(length > 0.01f);
    if (length <= 0.01f) return;
    engine::Transform& t = l->transform();
    const engine::Vec2 mid = (a + b) * 0.5f;
    t.SetPosition(engine::Vec3{mid.x, mid.y, t.position().z});
    // The picture stands upright: turn its up onto the rope.
    t.SetRotation(std::atan2(d.y, d.x) * 57.29578f - 90);
    const float parentScale = transform().lossyScale().y;
    // Dividing by the parent's scale cancels what the child inherits: length 6, picture 2 and
    // parent scale 1.5 give k = 2.
    const float k = pictureLength > 0 && parentScale != 0 ? length / pictureLength / parentScale : 1;
    t.SetLocalScale({1, k, 1});
}

}  // namespace game
