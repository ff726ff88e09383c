#pragma once
// A fire-and-forget skeletal effect: its scene object goes when its armature first completes an
// animation.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/skeleton/ArmatureDisplay.hpp"

namespace game {

class SkeletonEffect final : public engine::Component {
  public:
    engine::Ref<engine::skeleton::ArmatureDisplay> mArmature;

    void CallBackComplite(const std::string& type, const engine::skeleton::EventObject& event);
    void clear();

    void Awake() override;
    void OnDestroy() override;

    static constexpr int kCompleteListener = 1;
};

}  // namespace game
