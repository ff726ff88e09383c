#pragma once
// Small level parts built in code for the gameplay cases.
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "game/gameplay/Cannon.hpp"

namespace gameplay_test {

// A cannon at `pos` aiming along `dir` (a unit axis), laid out as the level templates lay it:
// cannon -> body -> (barrel, muzzle).
inline game::Cannon& MakeCannon(engine::Transform* parent, engine::Vec2 pos, engine::Vec2 dir) {
    auto& c = engine::GameObject::Create("Cannon", parent);
    c.transform().SetPosition(pos);
    auto& body = engine::GameObject::Create("body", &c.transform());
    engine::GameObject::Create("barrel", &body.transform());
    auto& muzzle = engine::GameObject::Create("muzzle", &body.transform());
    muzzle.transform().SetLocalPosition({dir.x * 0.6f, dir.y * 0.6f, 0});
    return c.AddComponent<game::Cannon>();
}

inline engine::GameObject& MakeWall(engine::Vec2 pos, engine::Vec2 size, int layer) {
    auto& w = engine::GameObject::Create("wall");
    w.SetLayer(layer);
    w.transform().SetPosition(pos);
    w.AddComponent<engine::BoxCollider2D>().size = size;
    return w;
}

}  // namespace gameplay_test
