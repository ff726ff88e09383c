/*
 * Counts a delay down by frame time, passes the stored index to the callback once, then destroys
 * the component but not its host. AddDelayCallBack() adds a new component per call, so delays on
 * one object run independently.
 */
#include "game/core/RunWithDelayWithIndex.hpp"

#include <utility>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Time.hpp"

namespace game {

SHARDFALL_COMPONENT(RunWithDelayWithIndex) {
    type.Field("DelayTime", &RunWithDelayWithIndex::DelayTime)
        .Field("mIndex", &RunWithDelayWithIndex::mIndex);
}

RunWithDelayWithIndex& RunWithDelayWithIndex::AddDelayCallBack(engine::GameObject& obj, Callback callback,
                                                               float vDelayTime, int vIndex) {
    auto& r = obj.AddComponent<RunWithDelayWithIndex>();
    r.SetDelayCallBack(std::move(callback), vDelayTime, vIndex);
    return r;
}

void RunWithDelayWithIndex::SetDelayCallBack(Callback callback, float vDelayTime, int vIndex) {
    _callback = std::move(callback);
    DelayTime = vDelayTime;
    mIndex = vIndex;
}

void RunWithDelayWithIndex::Update() {
    if (IsDestroyPending()) return;
    DelayTime -= engine::Time::deltaTime();
    if (DelayTime > 0) return;
    // Held in a local, so the running function survives if it replaces or clears _callback.
    Callback cb = std::move(_callback);
    _callback = nullptr;
    if (cb) cb(mIndex);
    engine::Destroy(this);
}

}  // namespace game
