/*
 * Steps through the cells with a per-frame countdown. Start finds the SkeletonAni, starts the
 * default animation and fills the waits; Update then works on the cell at `CheckIndex` alone, so
 * the other cells' waits stand still. At the end of the list it either rewinds and refills the
 * waits or disables the component.
 */
#include "game/fx/SkeletonAniPlayer.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"
#include "game/fx/RecordListField.hpp"
#include "game/fx/SkeletonAni.hpp"
#include "game/util/RandomHelper.hpp"

namespace game {

namespace {
[[maybe_unused]] const bool kRegistered = [] {
    auto& info = engine::ComponentRegistry::Instance().Add(
        "SkeletonAniPlayer", typeid(SkeletonAniPlayer), [] { return std::make_unique<SkeletonAniPlayer>(); });
    engine::TypeBuilder<SkeletonAniPlayer> type(info);
    type.Field("defaultAniName", &SkeletonAniPlayer::defaultAniName)
        .Field("skeletonAni", &SkeletonAniPlayer::skeletonAni)
        .Field("CheckIndex", &SkeletonAniPlayer::CheckIndex)
        .Field("IsLoop", &SkeletonAniPlayer::IsLoop);
    RecordListField(info, "AniPlayCellList.waitTime", &SkeletonAniPlayer::AniPlayCellList,
                    &AniPlayeCell::waitTime);
    RecordListField(info, "AniPlayCellList.aniName", &SkeletonAniPlayer::AniPlayCellList,
                    &AniPlayeCell::aniName);
    RecordListField(info, "AniPlayCellList.playRate", &SkeletonAniPlayer::AniPlayCellList,
                    &AniPlayeCell::playRate);
    return true;
}();
}  // namespace

void SkeletonAniPlayer::ResetAllWaitTimeLeft() {
    for (auto& c : AniPlayCellList) c.ResetWaitTimeLeft();
}

void SkeletonAniPlayer::Start() {
    startFrame_ = engine::Time::frameCount();
    if (!skeletonAni) skeletonAni = GetComponent<SkeletonAni>();
    if (!skeletonAni) {
        engine::Destroy(this);
        return;
    }
    if (!defaultAniName.empty()) {
        // An unknown name gives -1, which PlayByIndex ignores, so nothing starts here, and later
        // returns to the default start nothing either.
        skeletonAni->mDefaultPlayIndex = skeletonAni->FindIndex(defaultAniName);
        skeletonAni->PlayByIndex(skeletonAni->mDefaultPlayIndex);
        skeletonAni->BackToDefaultShader();
    }
    ResetAllWaitTimeLeft();
}

void SkeletonAniPlayer::Update() {
    if (engine::Time::frameCount() == startFrame_) return;
    if (AniPlayCellList.empty()) {
        SetEnabled(false);
        return;
    }
    const int count = int(AniPlayCellList.size());
    if (CheckIndex >= 0 && CheckIndex < count) {
        AniPlayeCell& c = AniPlayCellList[std::size_t(CheckIndex)];
        c.SetWaitTimeLeft(c.waitTimeLeft() - engine::Time::deltaTime());
        if (c.waitTimeLeft() > 0) return;
        // A failed roll leaves `CheckIndex` alone, so the same cell is rolled again on the next
        // Update rather than skipped.
        if (!RandomHelper::GetRandomBool(c.playRate)) return;
        if (skeletonAni) skeletonAni->PlayOnceAndGotoDefault(c.aniName);
        // Advances as soon as the animation is started, so the next cell's wait runs alongside it
        // instead of following its completion. With two cells, 0 becomes 1 and returns; 1 becomes
        // 2 and falls through to the end-of-list handling.
        ++CheckIndex;
        if (CheckIndex < count) return;
    }
    // Also reached when `CheckIndex` was out of range to begin with: looping brings it back to 0,
    // otherwise the component switches itself off.
    if (IsLoop) {
        CheckIndex = 0;
        ResetAllWaitTimeLeft();
        return;
    }
    SetEnabled(false);
}

}  // namespace game
