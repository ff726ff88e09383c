/*
 * On start, either removes itself, when the wall has no sprite or no shadow picture can be found,
 * or copies the wall object and turns the copy into its shadow. The copy's renderer is held in
 * shadowspr, which also tells whether a shadow exists, so no second one is made until ClearShadow
 * resets it. Creation ends by choosing whether updates go on: a wall that can move stays enabled
 * and places its shadow anew each frame, a static one is switched off.
 */
#include "game/gameplay/WallShadow.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/tween/PathTween.hpp"
#include "game/gameplay/AutoRotation.hpp"
#include "game/util/SpriteHelper.hpp"
#include "game/util/Texture2DHelper.hpp"

namespace game {

SHARDFALL_COMPONENT(WallShadow) {
    type.Field("offSetX", &WallShadow::offSetX)
        .Field("offSetY", &WallShadow::offSetY)
        .Field("offSetZ", &WallShadow::offSetZ)
        .Field("shadowspr", &WallShadow::shadowspr);
}

namespace {
// The shadow keeps what draws and moves the wall, and nothing that collides or casts a shadow.
bool LeftOffTheShadow(const engine::Component& c) {
    // WallShadow is left out so that the copy does not make a shadow of its own, and PathTween
    // because UpdateShadow already places the copy from the wall's position.
    return dynamic_cast<const engine::Transform*>(&c) || dynamic_cast<const engine::Rigidbody2D*>(&c) ||
           dynamic_cast<const engine::Collider2D*>(&c) || dynamic_cast<const WallShadow*>(&c) ||
           dynamic_cast<const engine::PathTween*>(&c);
}

// A copy of the wall object itself; its children are not copied, so no collider of theirs comes along.
engine::GameObject& CopyForShadow(const engine::GameObject& wall) {
    // The copy is woken after its components are in place, so that none of them starts on a
    // half-built object.
    engine::AwakeSuspension building;
    auto& copy = engine::GameObject::Create(wall.name() + "_shadow", wall.transform().parent());
    engine::ComponentRegistry::CopyComponents(wall, copy, &LeftOffTheShadow);
    building.Wake(copy);
    return copy;
}
}  // namespace

std::string WallShadow::ShadowPath() const {
    auto* spr = GetComponent<engine::SpriteRenderer>();
    if (!spr || spr->sprite.empty()) return "";
    const std::string& path = spr->sprite;
    // A sprite "Image/wall/w1" gives "Image/shadow/w1_shadow"; a name without a slash is used
    // whole.
    const auto slash = path.find_last_of('/');
    return "Image/shadow/" + (slash == std::string::npos ? path : path.substr(slash + 1)) + "_shadow";
}

bool WallShadow::IsHaveShadowFile() const {
    const std::string path = ShadowPath();
    return !path.empty() && Texture2DHelper::GetInstance().GetTextrue(path) != nullptr;
}

void WallShadow::Start() {
    if (!GetComponent<engine::SpriteRenderer>() || !IsHaveShadowFile()) {
        // Removal waits for the frame's end; this frame's update must not make a shadow meanwhile.
        SetEnabled(false);
        engine::Destroy(this);
        return;
    }
    CreateShadow();
    UpdateShadow();
}

void WallShadow::CreateShadow() {
    // Checked here as well as in Start, because UpdateShadow also calls this whenever shadowspr is
    // empty.
    if (shadowspr || !IsHaveShadowFile()) return;
    const std::string path = ShadowPath();
    auto& copy = CopyForShadow(gameObject());
    // Used without a null check: a shadow path exists only if the wall has a SpriteRenderer, and
    // the filter does not leave that type out.
    auto* spr = copy.GetComponent<engine::SpriteRenderer>();
    spr->sortingOrder = 0;
    SpriteHelper::ChangeTextrue(path, *spr);
    copy.SetLayer(0);
    shadowspr = spr;

    const engine::Vec3 wall = transform().position();
    copy.transform().SetPosition(engine::Vec3{wall.x + offSetX, wall.y + offSetY, kShadowZ});
    // The local scale can be taken over as it is, since the copy was created under the wall's own
    // parent.
    copy.transform().SetLocalScale(transform().localScale());
    copy.transform().SetRotation(transform().rotation());
    SetEnabled(isNeedUpdate());
}

void WallShadow::UpdateShadow() {
    if (!shadowspr) CreateShadow();
    if (!shadowspr) return;
    auto& t = shadowspr->transform();
    const engine::Vec3 wall = transform().position();
    t.SetRotation(transform().rotation());
    t.SetPosition(engine::Vec3{wall.x + offSetX, wall.y + offSetY, kShadowZ});
}

void WallShadow::ClearShadow() {
    // The reference is dropped at once, so the next UpdateShadow call builds a new shadow.
    if (shadowspr) engine::Destroy(&shadowspr->gameObject());
    shadowspr.reset();
}

bool WallShadow::isNeedUpdate() const {
    auto* parent = transform().parent();
    return (parent && parent->gameObject().GetComponent<AutoRotation>()) || GetComponent<engine::PathTween>();
}

}  // namespace game
