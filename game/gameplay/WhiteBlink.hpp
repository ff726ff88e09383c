#pragma once
// Flashes a wall that a bullet hits while the combo is high: the wall jumps toward the flash colour
// (further the higher the combo), holds it for 0.05 s, then fades back to its painted colour in
// steps of 0.05 a frame. Every flash starts from the stored painted colour, so hits never drift it.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "game/core/CoolTime.hpp"

namespace engine {
class SpriteRenderer;
}

namespace game {

class WhiteBlink final : public engine::Component {
  public:
    // The colour flashes move toward; each level start sets the theme's flash colour.
    static inline engine::Color TargetWhiteColor = engine::Color::White();

    engine::Color oldColor;
    engine::Color whiteColor;
    std::vector<engine::Ref<engine::SpriteRenderer>> sprList;
    float Rate = 0;
    bool isStartBlink = false;
    bool isInited = false;
    CoolTime lastTime{0.05f};

    // Reads the combo's level from the game manager.
    void StartBlink();
    // With the combo level given (0 to 3).
    void StartBlink(int faverLevel);
    void ComputeWhiteColor(int faverLevel);
    void Init();

    void Start() override;
    void Update() override;

  private:
    void SetColor(engine::Color c);
};

}  // namespace game
