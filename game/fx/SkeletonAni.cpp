/*
 * Wraps one armature and routes its events: completion drains a queue of callbacks, and frame
 * events are looked up by name in a map. The one-shot plays queue a callback before starting the
 * animation, and on completion it returns to the default animation or tears the armature down.
 * `onObject_` separates two modes: a component subscribes in Awake and calls clear() in OnDestroy,
 * while a free wrapper is subscribed by its creator and unsubscribed by the destructor. The shader
 * methods share `IsShaderDefualt`, which lets a return to the default be skipped when nothing was
 * swapped.
 */
#include "game/fx/SkeletonAni.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/skeleton/SkeletonFactory.hpp"

namespace game {

using engine::skeleton::ArmatureDisplay;
using engine::skeleton::EventObject;
namespace EventType = engine::skeleton::EventType;

SHARDFALL_COMPONENT(SkeletonAni) {
    type.Field("mArmature", &SkeletonAni::mArmature)
        .Field("mDefaultPlayIndex", &SkeletonAni::mDefaultPlayIndex)
        .Field("FadeInTime", &SkeletonAni::FadeInTime)
        .Field("defualtShader", &SkeletonAni::defualtShader)
        .Field("notoChangedObj", &SkeletonAni::notoChangedObj)
        .Field("IsShaderDefualt", &SkeletonAni::IsShaderDefualt);
}

SkeletonAni::~SkeletonAni() {
    // A wrapper on no scene object has no OnDestroy: its listeners go with it here.
    if (!onObject_ && mArmature) {
        mArmature->RemoveEventListener(EventType::kComplete, this, kCompleteListener);
        mArmature->RemoveEventListener(EventType::kFrameEvent, this, kFrameEventListener);
    }
}

void SkeletonAni::Awake() {
    // Set before the early return below, because clear(), the destructor and the delayed shader
    // call all choose their path by this flag, armature or not.
    onObject_ = true;
    if (!mArmature) mArmature = GetComponent<ArmatureDisplay>();
    if (!mArmature) return;
    ListenForComplete();
    // Frame events are subscribed here alone, so a free wrapper, which gets just
    // ListenForComplete(), does not have its `aniEvent` callbacks driven by the armature.
    mArmature->AddEventListener(EventType::kFrameEvent, this, kFrameEventListener,
                                [this](const std::string& t, const EventObject& e) { EventCallBack(t, e); });
}

void SkeletonAni::ListenForComplete() {
    if (!mArmature) return;
    mArmature->AddEventListener(
        EventType::kComplete, this, kCompleteListener,
        [this](const std::string& t, const EventObject& e) { CallBackComplite(t, e); });
}

void SkeletonAni::OnDestroy() {
    clear();
}

engine::skeleton::Animation* SkeletonAni::animation() const {
    return mArmature ? mArmature->animation() : nullptr;
}

void SkeletonAni::Play(std::string_view name) {
    auto* anim = animation();
    if (!anim) return;
    // The count of -1 defers to the animation data's own `playTimes`. A FadeInTime of zero or less
    // switches at once instead of blending.
    if (FadeInTime > 0)
        anim->FadeIn(name, FadeInTime, -1, 0, "", engine::skeleton::AnimationFadeOutMode::SameLayerAndGroup);
    else
        anim->Play(name, -1);
}

void SkeletonAni::PlayByIndex(int index) {
    auto* anim = animation();
    // The sign is tested before the cast, since -1 as a size_t would be huge. With three
    // animations, 0 to 2 play, while 3 or the -1 of a failed FindIndex leaves the current
    // animation running.
    if (!anim || index < 0 || std::size_t(index) >= anim->animationNames().size()) return;
    Play(anim->animationNames()[std::size_t(index)]);
}

// Works on a bare armature, so no FadeInTime applies and the switch is immediate.
void SkeletonAni::PlayByIndex(ArmatureDisplay* armature, int index) {
    auto* anim = armature ? armature->animation() : nullptr;
    if (!anim || index < 0 || std::size_t(index) >= anim->animationNames().size()) return;
    anim->Play(anim->animationNames()[std::size_t(index)], -1);
}

void SkeletonAni::SetDefault(std::string_view name) {
    // An unknown name stores -1; PlayDefaultAni then starts nothing but still restores the default
    // shader.
    mDefaultPlayIndex = FindIndex(name);
}

void SkeletonAni::PlayDefaultAni() {
    PlayByIndex(mDefaultPlayIndex);
    BackToDefaultShader();
}

void SkeletonAni::PlayDefaultAnimation(float fadeTime) {
    // The fade time stays set, so it also applies to later Play and PlayByIndex calls on this
    // instance.
    FadeInTime = fadeTime;
    PlayDefaultAni();
}

void SkeletonAni::PlayOnceAndGotoDefault(std::string_view name) {
    auto* anim = animation();
    if (!anim || name.empty()) return;
    engine::skeleton::AnimationData* data = anim->GetAnimationData(name);
    // Unknown names leave before the callback is queued; otherwise the completion of some
    // unrelated animation would trigger the return to the default.
    if (!data) return;
    AddCompliteCallBack([self = engine::Ref<SkeletonAni>(this)] {
        if (self) self->PlayDefaultAni();
    });
    // The record is the loaded data's: every later -1 play of it, on any armature, plays once too.
    data->playTimes = 1;
    anim->Play(name, -1);
}

void SkeletonAni::PlayOnceByIndexAndGotoDefault(int index) {
    auto* anim = animation();
    if (!anim || index < 0 || std::size_t(index) >= anim->animationNames().size()) return;
    // Unlike the version by name, this leaves `playTimes` as loaded, so the data's own count
    // decides how long the animation runs before its completion triggers the return.
    AddCompliteCallBack([self = engine::Ref<SkeletonAni>(this)] {
        if (self) self->PlayDefaultAni();
    });
    anim->Play(anim->animationNames()[std::size_t(index)], -1);
}

void SkeletonAni::PlayOnceAndClear(std::string_view name) {
    // The callback holds a Ref rather than a bare `this`, and does nothing if the component is
    // gone by the time it runs.
    AddCompliteCallBack([self = engine::Ref<SkeletonAni>(this)] {
        if (self) self->clear();
    });
    if (auto* anim = animation()) anim->Play(name, -1);
}

void SkeletonAni::PlayOnceByIndexAndClear(int index) {
    auto* anim = animation();
    if (!anim || index < 0 || std::size_t(index) >= anim->animationNames().size()) return;
    PlayOnceAndClear(anim->animationNames()[std::size_t(index)]);
}

void SkeletonAni::Stop() {
    if (auto* anim = animation()) anim->Stop();
}

int SkeletonAni::FindIndex(std::string_view name) const {
    auto* anim = animation();
    if (!anim) return -1;
    const auto& names = anim->animationNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return int(i);
    // -1 is outside the range that PlayByIndex and FindName accept, so the result can be handed to
    // them unchecked.
    return -1;
}

std::string SkeletonAni::FindName(int index) const {
    auto* anim = animation();
    if (!anim || index < 0 || std::size_t(index) >= anim->animationNames().size()) return "";
    return anim->animationNames()[std::size_t(index)];
}

engine::skeleton::AnimationData* SkeletonAni::getAnimationData(std::string_view name) const {
    auto* anim = animation();
    return anim ? anim->GetAnimationData(name) : nullptr;
}

bool SkeletonAni::AddEventCallBack(const std::string& eventName, EventCallBackFuction fn) {
    // try_emplace leaves an existing entry untouched, so a second registration under the same name
    // cannot displace the first.
    if (!aniEvent.try_emplace(eventName, std::move(fn)).second) {
        engine::log::Error("SkeletonAni: a callback for the frame event \"{}\" is already registered",
                           eventName);
        return false;
    }
    return true;
}

void SkeletonAni::EventCallBack(const std::string&, const EventObject& event) {
    if (aniEvent.empty()) return;
    auto it = aniEvent.find(event.name);
    if (it == aniEvent.end()) return;
    auto fn = it->second;  // the callback may change the map
    fn(event);
}

void SkeletonAni::CallBackComplite(const std::string&, const EventObject&) {
    if (OnComplite.empty()) return;
    // Every callback of the chain runs once, oldest first; the chain is then empty, including
    // what those callbacks added to it.
    std::vector<CompliteFuction> chain;
    // The loop runs over a local list, so a callback that calls AddCompliteCallBack() or clear()
    // changes `OnComplite` without invalidating the iteration.
    chain.swap(OnComplite);
    for (auto& fn : chain) fn();
    OnComplite.clear();
}

void SkeletonAni::clear() {
    if (ArmatureDisplay* a = mArmature.get()) {
        // Listeners go before Dispose, so an event raised during disposal cannot reach this
        // object.
        a->RemoveEventListener(EventType::kComplete, this, kCompleteListener);
        a->RemoveEventListener(EventType::kFrameEvent, this, kFrameEventListener);
    }
    OnComplite.clear();
    if (ArmatureDisplay* a = mArmature.get()) a->Dispose(true);
    // The display on this object can differ from `mArmature`, which may have been set to another
    // one. Since clear() can run from a completion callback and again from OnDestroy, the pending
    // check keeps the component from being destroyed twice.
    if (onObject_)
        if (auto* own = GetComponent<ArmatureDisplay>(); own && !own->IsDestroyPending())
            engine::Destroy(own);
}

void SkeletonAni::SetShader(const std::string& shader) {
    // Lowered before the lookups, so it is false even when the armature or the shader is not
    // found; a later BackToDefaultShader() then still makes its attempt.
    IsShaderDefualt = false;
    ArmatureDisplay* a = mArmature.get();
    if (!a) return;
    auto found = engine::Shader::Find(shader);
    if (!found) return;
    const engine::Transform& t = a->transform();
    // Direct children only: renderers deeper in the hierarchy keep their shader, as does the child
    // held in `notoChangedObj`.
    for (int i = 0; i < t.childCount(); ++i) {
        engine::GameObject& child = t.GetChild(i)->gameObject();
        if (notoChangedObj && notoChangedObj.get() == &child) continue;
        if (auto* mr = child.GetComponent<engine::MeshRenderer>()) mr->material().SetShader(found);
    }
    // Our armature draws its slots itself rather than through child objects: its own material
    // wears the shader too.
    a->material().SetShader(found);
}

void SkeletonAni::SetDefaultShader(const std::string& shader) {
    defualtShader = shader;
    SetShader(shader);
    // Must follow SetShader(), which lowers the flag.
    IsShaderDefualt = true;
}

void SkeletonAni::BackToDefaultShader() {
    // The flag starts out true, so this does nothing until SetShader() has been called, and
    // repeated calls after a return are cheap.
    if (IsShaderDefualt || defualtShader.empty()) return;
    SetShader(defualtShader);
    IsShaderDefualt = true;
}

void SkeletonAni::BackToDefaultShaderWithDelay(float delay) {
    // When the armature carries the call it can outlive this wrapper, so the wrapper is reached
    // through a Ref that is checked first.
    auto call = [self = engine::Ref<SkeletonAni>(this)] {
        if (self) self->BackToDefaultShader();
    };
    // A wrapper on no scene object has the armature's component carry the delayed call.
    if (onObject_)
        Invoke("BackToDefaultShader", delay, call);
    else if (mArmature)
        mArmature->Invoke("BackToDefaultShader", delay, call);
}

std::unique_ptr<SkeletonAni> SkeletonAni::CreateSkeletonAni(std::string_view skeletonPath,
                                                            std::string_view atlasPath) {
    auto ani = std::make_unique<SkeletonAni>();
    auto& factory = engine::skeleton::SkeletonFactory::Instance();
    auto data = factory.LoadSkeletonData(skeletonPath, "", 0.01f);
    // The first armature listed is the one built, so an empty list has to be refused before
    // front() is called.
    if (!data || data->armatureNames.empty()) return nullptr;
    factory.LoadTextureAtlas(atlasPath, "", 1, false);
    ArmatureDisplay* display =
        factory.BuildArmatureDisplay(data->armatureNames.front(), data->name, "", "", nullptr, false);
    if (!display) return nullptr;
    display->transform().SetLocalPosition({0, 0, 0});
    ani->mArmature = display;
    // Awake is not what sets this wrapper up: `onObject_` stays false, completion is subscribed by
    // hand, and the destructor removes the listener.
    ani->ListenForComplete();
    return ani;
}

}  // namespace game
