#include "game/fx/SpriteShadow.hpp"

#include <typeindex>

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
// A copy of an object with its children and registered components, under `parent`.
engine::GameObject& Duplicate(const engine::GameObject& from, engine::Transform* parent) {
    auto& copy = engine::GameObject::Create(from.name(), parent);
    copy.SetLayer(from.layer());
    copy.SetTag(from.tag());
    copy.transform().SetLocalPosition(from.transform().localPosition());
    copy.transform().SetLocalRotation(from.transform().localRotation());
    copy.transform().SetLocalScale(from.transform().localScale());
    for (const auto& c : from.components()) {
        if (dynamic_cast<const engine::Transform*>(c.get())) continue;
        const auto* info = engine::ComponentRegistry::Instance().Find(std::type_index(typeid(*c)));
        if (!info) continue;
        if (engine::Component* made = copy.AddComponent(info->name)) {
            engine::ComponentRegistry::CopyFields(*c, *made);
            made->SetEnabled(c->enabled());
        }
    }
    for (const auto& child : from.children()) Duplicate(*child, &copy.transform());
    copy.SetActive(from.activeSelf());
    return copy;
}
}  // namespace

void SpriteShadow::Start() {
    engine::Destroy(this);
}

void SpriteShadow::CreateShadow() {
    const engine::GameObject& self = gameObject();
    auto& engine = engine::Engine::Get();
    engine.SuspendAwake();
    engine::GameObject& copy = Duplicate(self, nullptr);
    if (auto* body = copy.GetComponent<engine::Rigidbody2D>()) {
        body->simulated = false;
        engine::Destroy(body);
    }
    if (auto* col = copy.GetComponent<engine::Collider2D>()) engine::Destroy(col);
    if (auto* own = copy.GetComponent<SpriteShadow>()) engine::Destroy(own);
    engine.ResumeAwake(copy);
    copy.SetLayer(0);
    copy.transform().SetParent(self.transform().parent(), true);
    const engine::Vec3 p = self.transform().position();
    copy.transform().SetPosition(engine::Vec3{p.x + offSetX, p.y + offSetY, p.z + offSetZ});
    if (auto* spr = copy.GetComponent<engine::SpriteRenderer>()) {
        spr->material().SetColor(engine::Color{0, 0, 0, 1});
        engine::Color c = spr->material().color();
        c.a = shadowAlpha;
        spr->material().SetColor(c);
    }
    shadow = &copy;
}

}  // namespace game
