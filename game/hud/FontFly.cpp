#include "game/hud/FontFly.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/ui/RectTransform.hpp"

namespace game {

SHARDFALL_COMPONENT(FontFly) {
    type.Field("flyLength", &FontFly::flyLength).Field("speed", &FontFly::speed);
}

void FontFly::Update() {
    // A UI object moves through its rect, or the next layout would put it back.
    if (auto* rect = GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition(rect->anchoredPosition + engine::Vec2{0, speed});
    else
        transform().SetLocalPosition(transform().localPosition() + engine::Vec3{0, speed, 0});
    flyLength -= speed;
    if (flyLength <= 0) {
        SetEnabled(false);
        engine::Destroy(this);
    }
}

}  // namespace game
