#pragma once
// Shows one armature on its scene object: advances it every frame by the scaled frame time, draws
// its slots back to front through the renderer (one draw per run of slots on the same atlas page
// and blend), and passes its events to listeners by event type.
//
// Armature space (y down) maps onto the object as (x, -y), with x negated when `flipX` is set.
// Template settings build the armature on creation:
//   {"type": "ArmatureDisplay", "skeletonData": "DbAni/TX/ShootEffect_ske.json",
//    "textureAtlas": "DbAni/TX/ShootEffect_tex.json", "armatureName": "", "animationName": ""}
// An armature shown in another armature's slot is posed and drawn by that armature instead.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.hpp"
#include "engine/skeleton/Armature.hpp"

namespace engine::skeleton {

class ArmatureDisplay final : public Renderer {
  public:
    ArmatureDisplay();
    ~ArmatureDisplay() override;

    // Template settings.
    std::string skeletonData;   // resource path of the skeleton JSON
    std::string textureAtlas;   // resource path of the atlas JSON
    std::string armatureName;   // "" is the file's first armature
    std::string animationName;  // played on the first frame; "" plays the armature's default
    int playTimes = -1;         // for animationName; -1 uses the data's count
    float timeScale = 1;
    bool flipX = false;

    Armature* armature() const { return armature_.get(); }
    Animation* animation() const { return armature_ ? &armature_->animation() : nullptr; }
    // Gives this display an armature (the factory's way in); the old one goes.
    void SetArmature(std::unique_ptr<Armature> armature);

    // Listeners by event type. A listener is known by its target and a method key, so an equal
    // pair removes the one added earlier; adding an equal pair twice keeps one.
    using Listener = std::function<void(const std::string& type, const EventObject& event)>;
    void AddEventListener(const std::string& type, const void* target, int method, Listener listener);
    void RemoveEventListener(const std::string& type, const void* target, int method);
    bool HasEventListener(const std::string& type) const;

    // Stops drawing and advancing, and destroys this component, or its whole scene object when
    // `disposeObject` (both at the end of the frame). The armature lives until then, so a listener
    // may dispose from inside an event.
    void Dispose(bool disposeObject);
    bool disposed() const { return disposed_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void Collect(DrawList& out, const RenderView& view) override;

  private:
    void Dispatch(const EventObject& e);
    std::unique_ptr<Armature> armature_;
    struct Entry {
        std::string type;
        const void* target;
        int method;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    bool disposed_ = false;
};

}  // namespace engine::skeleton
