#include "game/core/FuctionDelayRun.hpp"

#include <utility>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"

namespace game {

SHARDFALL_COMPONENT(FuctionDelayRun) {
    type.Field("DestroyOnCallDone", &FuctionDelayRun::DestroyOnCallDone)
        .Field("DestroyTime", &FuctionDelayRun::DestroyTime);
}

FuctionDelayRun& FuctionDelayRun::DelayCall(engine::GameObject& obj, float delayTime,
                                            std::function<void()> vcall) {
    // A runner that has removed itself this frame goes at its end, with whatever it was given.
    FuctionDelayRun* run = nullptr;
    for (FuctionDelayRun* r : obj.GetComponents<FuctionDelayRun>())
        if (!r->IsDestroyPending()) {
            run = r;
            break;
        }
    if (!run) run = &obj.AddComponent<FuctionDelayRun>();
    run->AddDelayRun(std::move(vcall), delayTime);
    return *run;
}

void FuctionDelayRun::AddDelayRun(std::function<void()> vcall, float delayTime) {
    delayCalls.push_back(std::make_unique<OneDelayCall>(std::move(vcall), delayTime));
}

void FuctionDelayRun::Update() {
    const float dt = engine::Time::deltaTime();
    if (!DestroyOnCallDone || !delayCalls.empty()) {
        DestroyTime = 5;
        // By index: calls added by a running call are appended and updated in this same walk.
        for (std::size_t i = 0; i < delayCalls.size();) {
            OneDelayCall* entry = delayCalls[i].get();
            entry->Update(dt);
            if (entry->IsRemoved)
                delayCalls.erase(delayCalls.begin() + static_cast<std::ptrdiff_t>(i));
            else
                ++i;
        }
        return;
    }
    DestroyTime -= dt;
    if (DestroyTime <= 0 && !IsDestroyPending()) engine::Destroy(this);
}

}  // namespace game
