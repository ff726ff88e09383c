#pragma once
// Fades a world sprite's alpha in or out, then removes itself; the object stays shown.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/SpriteRenderer.hpp"

namespace game {

class SpriteFade final : public engine::Component {
  public:
    bool IsFadeOut = true;
    engine::Ref<engine::SpriteRenderer> sprite;
    float AniTime = 0.5f;
    float AniTimeLeft = 0;
    float StartAlapha = 1;

    static SpriteFade& AddFadeIn(engine::SpriteRenderer& sprite, float time);
    static SpriteFade& AddFadeOut(engine::SpriteRenderer& sprite, float time);
    static void RemoveFade(engine::SpriteRenderer& sprite);

    void Start() override;
    void Update() override;
};

}  // namespace game
