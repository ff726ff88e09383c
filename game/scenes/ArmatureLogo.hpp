#pragma once
// The splash's logo as a skeletal animation: when the splash shows its logo, this puts the armature
// template in the world where the logo stands and hides the logo's flat picture (its title stays).
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace game {

class ArmatureLogo final : public engine::Component {
  public:
    std::string armature = "DbAni/Logo/SplashLogo";  // template path
    engine::Vec3 worldPos{0, 1.2f, 0};

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
