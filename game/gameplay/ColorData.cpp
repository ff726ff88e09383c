/*
 * Paints a level's objects with one theme. The four methods that take a root pass a per-object
 * painter to Walk, which carries it through the descendants; each painter decides by the object's
 * layer or the renderer it finds, and can also be called directly. The target painter hands
 * wall-layer objects to the wall painter, so both follow one set of wall rules.
 */
#include "game/gameplay/ColorData.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/gameplay/DoNotChangeColor.hpp"
#include "game/gameplay/WallShadow.hpp"
#include "game/util/SpriteHelper.hpp"

#include "game/hud/ComboBGUI.hpp"

namespace game {

SHARDFALL_COMPONENT(ColorData) {
    type.Field("c1", &ColorData::c1)
        .Field("c2", &ColorData::c2)
        .Field("c3", &ColorData::c3)
        .Field("bgImageNum", &ColorData::bgImageNum)
        .Field("bgColor", &ColorData::bgColor);
}

namespace {
bool IsWallLayer(int layer) {
    return layer == 10 || layer == 12 || layer == 14;
}

bool Keeps(const engine::Transform& t) {
    return t.gameObject().GetComponent<DoNotChangeColor>() != nullptr;
}

template <class Paint>
void Walk(engine::Transform& root, const Paint& paint) {
    // The walk starts at the children: the root itself is neither painted nor checked for
    // DoNotChangeColor.
    for (int k = 0; k < root.childCount(); ++k) {
        engine::Transform& child = *root.GetChild(k);
        if (Keeps(child)) continue;
        paint(child);
        if (child.childCount() > 0) Walk(child, paint);
    }
}

// Drops the theme's alpha, so a theme colour stored with alpha 0 still paints a solid object.
engine::Color Opaque(engine::Color c) {
    return {c.r, c.g, c.b, 1};
}
}  // namespace

void ColorData::SetWallColor(engine::Transform* root) const {
    if (!root) return;
    Walk(*root, [this](engine::Transform& t) { SetObjectWallColor(t, true); });
}

void ColorData::SetTargetColor(engine::Transform* root) const {
    if (!root) return;
    Walk(*root, [this](engine::Transform& t) { SetObjectTargetColor(t); });
}

void ColorData::SetCannon(engine::Transform* root) const {
    if (!root) return;
    Walk(*root, [this](engine::Transform& t) { SetCannonSpr(t); });
}

void ColorData::SetTargetBG(engine::Transform* root) const {
    if (!root) return;
    Walk(*root, [this](engine::Transform& t) { SetBG(t); });
}

void ColorData::SetObjectWallColor(engine::Transform& obj, bool isAddShadow) const {
    auto& o = obj.gameObject();
    const int layer = o.layer();
    // Walk has already skipped marked objects, but a direct caller has not, so the marker is
    // checked here too.
    if (!IsWallLayer(layer) || Keeps(obj)) return;
    auto* spr = o.GetComponent<engine::SpriteRenderer>();
    if (!spr) return;
    // Centres the box collider on the object's origin. The sprite check comes first, so a wall
    // without a sprite keeps its collider offset.
    if (auto* box = o.GetComponent<engine::BoxCollider2D>()) box->offset = {0, 0};
    const bool highlighted = layer == 10;
    spr->color = highlighted ? Opaque(c1) : kGreyWall;
    // No existing WallShadow is looked for, so this relies on a wall being painted with
    // isAddShadow just once.
    if (isAddShadow) o.AddComponent<WallShadow>();
    spr->sortingOrder = highlighted ? 2 : 1;
    const engine::Vec3 p = obj.position();
    // Only the depth changes. Layer 10 gets z 8 with sorting order 2, and layers 12 and 14 get z 9
    // with order 1, which puts highlighted walls in front of grey ones.
    obj.SetPosition(engine::Vec3{p.x, p.y, highlighted ? 8.0f : 9.0f});
}

void ColorData::SetObjectTargetColor(engine::Transform& obj) const {
    auto& o = obj.gameObject();
    const int layer = o.layer();
    if (IsWallLayer(layer)) {
        // Wall pieces placed among the targets are coloured like walls.
        SetObjectWallColor(obj, false);
        return;
    }
    // Objects on other layers keep their look, though Walk still goes on to their children.
    if (layer != 0 && layer != 8) return;
    // A sprite takes precedence: the mesh material is touched only when the object has no sprite
    // renderer.
    if (auto* spr = o.GetComponent<engine::SpriteRenderer>()) {
        spr->color = Opaque(c2);
        spr->sortingOrder = 2;
    } else if (auto* mesh = o.GetComponent<engine::MeshRenderer>()) {
        // Shared on purpose: every target made from the same material takes the theme at once.
        if (const auto& m = mesh->sharedMaterial()) m->SetColor("_Color", Opaque(c2));
    }
}

void ColorData::SetCannonSpr(engine::Transform& obj) const {
    // Order 5 puts cannon sprites above the orders 1 and 2 given to walls and target sprites.
    if (auto* spr = obj.gameObject().GetComponent<engine::SpriteRenderer>()) spr->sortingOrder = 5;
}

void ColorData::SetBG(engine::Transform& obj) const {
    auto* spr = obj.gameObject().GetComponent<engine::SpriteRenderer>();
    if (!spr) return;
    // A bgImageNum of 3 asks for "Image/BG/bg_3". White is set afterwards so that no earlier tint
    // colours the picture.
    SpriteHelper::ChangeTextrue("Image/BG/bg_" + std::to_string(bgImageNum), *spr);
    spr->color = engine::Color::White();
}

void ColorData::SetComboBG(engine::Transform* bgRoot) const {
    // Without a combo display this passes null, and the overload then does nothing.
    SetComboBG(bgRoot, ComboBGUI::instance ? ComboBGUI::instance->spr.get() : nullptr);
}

void ColorData::SetComboBG(engine::Transform* bgRoot, engine::SpriteRenderer* comboBG) const {
    if (!bgRoot || !comboBG) return;
    comboBG->transform().SetParent(bgRoot);
    // The local position is set after the new parent, since it is measured from that parent.
    // Unlike c1 and c2, bgColor is then used with its own alpha.
    comboBG->transform().SetLocalPosition({0, 0, 13});
    comboBG->color = bgColor;
}

}  // namespace game
