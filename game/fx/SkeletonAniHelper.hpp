#pragma once
// Static operations on a bare armature display component.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.hpp"
#include "engine/skeleton/ArmatureDisplay.hpp"

namespace game {

class SkeletonAni;

class SkeletonAniHelper {
  public:
    // A wrapper on no scene object over `armature`, hearing its "complete" only.
    static std::unique_ptr<SkeletonAni> CreateSkeletonAni(engine::skeleton::ArmatureDisplay* armature);
    static std::string GetAniNameByIndex(engine::skeleton::ArmatureDisplay* armature, int index);
    static void PlayByIndex(engine::skeleton::ArmatureDisplay* armature, int index);
    static void PlayByName(engine::skeleton::ArmatureDisplay* armature, std::string_view name);
    // World positions of a bone or slot of the armature shown by `armature`.
    static engine::Vec2 GetBonePos(const engine::skeleton::ArmatureDisplay& armature,
                                   const engine::skeleton::Bone& bone);
    static engine::Vec2 GetSlotPos(const engine::skeleton::ArmatureDisplay& armature,
                                   const engine::skeleton::Slot& slot);
};

}  // namespace game
