/*
 * Builds a dark, offset copy of an object by cloning its hierarchy and tinting the clone's own
 * sprite. Duplicate clones recursively, LeftOffTheShadow filters the components of the top object,
 * and CreateShadow places and colours the result and keeps it in `shadow`. Start destroys the
 * component alone, so the object itself stays.
 */
#include "game/fx/SpriteShadow.hpp"

#include <functional>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace game {

SHARDFALL_COMPONENT(SpriteShadow) {
    type.Field("offSetX", &SpriteShadow::offSetX)
        .Field("offSetY", &SpriteShadow::offSetY)
        .Field("offSetZ", &SpriteShadow::offSetZ)
        .Field("shadowAlpha", &SpriteShadow::shadowAlpha);
}

namespace {
// A copy of an object with its children and registered components, under `parent`; `leaveOut`
// applies to the object itself, not its children.
engine::GameObject& Duplicate(const engine::GameObject& from, engine::Transform* parent,
                              const std::function<bool(const engine::Component&)>& leaveOut = {}) {
    auto& copy = engine::GameObject::Create(from.name(), parent);
    copy.SetLayer(from.layer());
    copy.SetTag(from.tag());
    copy.transform().SetLocalPosition(from.transform().localPosition());
    copy.transform().SetLocalRotation(from.transform().localRotation());
    copy.transform().SetLocalScale(from.transform().localScale());
    engine::ComponentRegistry::CopyComponents(from, copy, leaveOut);
    // Each child's copy hangs under this copy, so the local transforms copied above reproduce the
    // original layout.
    for (const auto& child : from.children()) Duplicate(*child, &copy.transform());
    copy.SetActive(from.activeSelf());
    return copy;
}

// The shadow draws; it neither moves by physics, collides nor casts a shadow of its own.
bool LeftOffTheShadow(const engine::Component& c) {
    return dynamic_cast<const engine::Rigidbody2D*>(&c) || dynamic_cast<const engine::Collider2D*>(&c) ||
           dynamic_cast<const SpriteShadow*>(&c);
}
}  // namespace

void SpriteShadow::Start() {
    engine::Destroy(this);
}

void SpriteShadow::CreateShadow() {
    const engine::GameObject& self = gameObject();
    // The suspension spans the cloning, and Wake is called only when the whole hierarchy stands.
    engine::AwakeSuspension building;
    engine::GameObject& copy = Duplicate(self, nullptr, &LeftOffTheShadow);
    building.Wake(copy);
    // Only the top object moves to layer 0; copied children keep the layers Duplicate gave them.
    copy.SetLayer(0);
    copy.transform().SetParent(self.transform().parent(), true);
    const engine::Vec3 p = self.transform().position();
    // The offset is added in world space and set after parenting. With the default offsets, an
    // object at (1, 2, 0) gets its shadow at (1.2, 1.8, 0.1).
    copy.transform().SetPosition(engine::Vec3{p.x + offSetX, p.y + offSetY, p.z + offSetZ});
    if (auto* spr = copy.GetComponent<engine::SpriteRenderer>()) {
        // Only the top object's sprite is darkened. The colour is made black first and read back,
        // so that just its alpha then changes to shadowAlpha.
        spr->material().SetColor(engine::Color{0, 0, 0, 1});
        engine::Color c = spr->material().color();
        c.a = shadowAlpha;
        spr->material().SetColor(c);
    }
    shadow = &copy;
}

}  // namespace game
