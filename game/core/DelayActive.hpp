#pragma once
// Shows an object, enables a component or destroys an object after a delay, then removes itself.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class DelayActive : public engine::Component {
  public:
    // Each factory makes a new carrier object that goes away once the time is up, and returns it.
    static engine::GameObject* setDelayActive(float delayTime, engine::GameObject* vactiveObj);
    static engine::GameObject* setDelayEnable(float delayTime, engine::Component* vscript);
    static engine::GameObject* setDelayDestroy(float delayTime, engine::GameObject* destroyObj);

    void Update() override;
    void clear();

    float delayTime = 0.2f;
    engine::Ref<engine::GameObject> activeObj;
    engine::Ref<engine::Component> script;
    engine::Ref<engine::GameObject> destroyObj;
    bool IsNeedDestroyObj = false;

  private:
    static DelayActive& MakeCarrier(float delayTime);
};

}  // namespace game
