#pragma once
// The game's way to drive an armature: one-shot plays that fall back to the default animation or
// tear the armature down, a chain of completion callbacks emptied after every completion,
// frame-event callbacks by name, index-based access to the animations, and a shader swap on the
// armature's parts with a way back to a default shader.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/skeleton/ArmatureDisplay.hpp"

namespace game {

using CompliteFuction = std::function<void()>;
using EventCallBackFuction = std::function<void(const engine::skeleton::EventObject&)>;

class SkeletonAni final : public engine::Component {
  public:
    ~SkeletonAni() override;

    engine::Ref<engine::skeleton::ArmatureDisplay> mArmature;
    std::vector<CompliteFuction> OnComplite;
    std::map<std::string, EventCallBackFuction, std::less<>> aniEvent;
    int mDefaultPlayIndex = 0;
    float FadeInTime = 0;
    std::string defualtShader;  // shader name; "" is none
    engine::Ref<engine::GameObject> notoChangedObj;
    bool IsShaderDefualt = true;

    // Playing.
    void Play(std::string_view name);
    void PlayByIndex(int index);
    static void PlayByIndex(engine::skeleton::ArmatureDisplay* armature, int index);
    void SetDefault(std::string_view name);
    void SetDefaultIndex(int index) { mDefaultPlayIndex = index; }
    void PlayDefaultAni();
    void PlayDefaultAnimation(float fadeTime);
    void PlayOnceAndGotoDefault(std::string_view name);
    void PlayOnceByIndexAndGotoDefault(int index);
    void PlayOnceAndClear(std::string_view name);
    void PlayOnceByIndexAndClear(int index);
    void Stop();

    // Lookup.
    int FindIndex(std::string_view name) const;
    std::string FindName(int index) const;
    engine::skeleton::AnimationData* getAnimationData(std::string_view name) const;

    // Callbacks and teardown.
    void AddCompliteCallBack(CompliteFuction fn) { OnComplite.push_back(std::move(fn)); }
    void ClearCompliteCallBack() { OnComplite.clear(); }
    // False (and one error line) when the name already has a callback; the first one stays.
    bool AddEventCallBack(const std::string& eventName, EventCallBackFuction fn);
    void EventCallBack(const std::string& type, const engine::skeleton::EventObject& event);
    void CallBackComplite(const std::string& type, const engine::skeleton::EventObject& event);
    void clear();

    // Shader.
    void SetShader(const std::string& shader);
    void SetDefaultShader(const std::string& shader);
    void BackToDefaultShader();
    void BackToDefaultShaderWithDelay(float delay);
    void SetShaderNotoChangedChild(engine::GameObject* child) { notoChangedObj = child; }

    // A wrapper on no scene object over a new armature built from a skeleton file and an atlas
    // file (resource paths with their extension); null (one log line) when they do not load. The
    // caller owns the armature's new scene object.
    static std::unique_ptr<SkeletonAni> CreateSkeletonAni(std::string_view skeletonPath,
                                                          std::string_view atlasPath);

    void Awake() override;
    void OnDestroy() override;

    // Listener keys on the armature's dispatcher.
    static constexpr int kCompleteListener = 1;
    static constexpr int kFrameEventListener = 2;
    void ListenForComplete();

  private:
    engine::skeleton::Animation* animation() const;
    bool onObject_ = false;
};

}  // namespace game
