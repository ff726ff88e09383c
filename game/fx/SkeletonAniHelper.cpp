/*
 * Offers armature operations to callers that hold just a display component. Playing and name
 * lookup go straight to the display's animation and quietly do nothing, or return an empty string,
 * for a null display or a bad index. The position queries share ToWorld, which turns armature
 * coordinates into world ones.
 */
#include "game/fx/SkeletonAniHelper.hpp"

#include "engine/core/Transform.hpp"
#include "game/fx/SkeletonAni.hpp"

namespace game {

namespace {
// Armature space has y down: (x, -y), x mirrored when flipped, then the display object to world.
engine::Vec2 ToWorld(const engine::skeleton::ArmatureDisplay& display, float x, float y) {
    const engine::skeleton::Armature* a = display.armature();
    // The armature's own flip wins; the display's setting serves while no armature is there.
    const bool flip = a ? a->flipX : display.flipX;
    // Inverting the world-to-local matrix gives local-to-world. With flip on, a bone at (3, 2)
    // becomes (-3, -2) before that matrix is applied.
    return display.transform().WorldToLocal().Inverse().Apply({flip ? -x : x, -y});
}
}  // namespace

std::unique_ptr<SkeletonAni> SkeletonAniHelper::CreateSkeletonAni(
    engine::skeleton::ArmatureDisplay* armature) {
    auto ani = std::make_unique<SkeletonAni>();
    ani->mArmature = armature;
    // Without this, callbacks added to the wrapper, including those of its one-shot plays, would
    // not be run by the armature's completion.
    ani->ListenForComplete();
    return ani;
}

std::string SkeletonAniHelper::GetAniNameByIndex(engine::skeleton::ArmatureDisplay* armature, int index) {
    auto* anim = armature ? armature->animation() : nullptr;
    if (!anim || index < 0 || std::size_t(index) >= anim->animationNames().size()) return "";
    return anim->animationNames()[std::size_t(index)];
}

void SkeletonAniHelper::PlayByIndex(engine::skeleton::ArmatureDisplay* armature, int index) {
    SkeletonAni::PlayByIndex(armature, index);
}

void SkeletonAniHelper::PlayByName(engine::skeleton::ArmatureDisplay* armature, std::string_view name) {
    if (auto* anim = armature ? armature->animation() : nullptr) anim->Play(name, -1);
}

engine::Vec2 SkeletonAniHelper::GetBonePos(const engine::skeleton::ArmatureDisplay& armature,
                                           const engine::skeleton::Bone& bone) {
    return ToWorld(armature, bone.globalX(), bone.globalY());
}

engine::Vec2 SkeletonAniHelper::GetSlotPos(const engine::skeleton::ArmatureDisplay& armature,
                                           const engine::skeleton::Slot& slot) {
    return ToWorld(armature, slot.globalX(), slot.globalY());
}

}  // namespace game
