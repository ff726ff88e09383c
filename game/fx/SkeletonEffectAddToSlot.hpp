#pragma once
// Puts effect armatures into slots of a host armature on the host's frame events (see
// SkeletonEffectData). Template settings list the records side by side:
//   "EffectList.EffectTemplate": ["DbAni/TX/HitEffect"], "EffectList.SlotName": ["fx"],
//   "EffectList.StartEvent": ["hitOn"], "EffectList.EndEvent": ["hitOff"], "kong": "DbAni/TX/Kong"
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/fx/SkeletonEffectData.hpp"

namespace game {

class SkeletonAni;

class SkeletonEffectAddToSlot final : public engine::Component {
  public:
    engine::Ref<SkeletonAni> SkeletonAnimation;
    std::vector<SkeletonEffectData> EffectList;
    std::string kong;

    void Start() override;
};

}  // namespace game
