#pragma once
// A delayed callback with an integer argument; one host may carry several.
#include <functional>

#include "engine/core/Component.hpp"

namespace game {

class RunWithDelayWithIndex : public engine::Component {
  public:
    using Callback = std::function<void(int index)>;

    static RunWithDelayWithIndex& AddDelayCallBack(engine::GameObject& obj, Callback callback,
                                                   float vDelayTime, int vIndex);
    void SetDelayCallBack(Callback callback, float vDelayTime, int vIndex);

    void Update() override;

    Callback _callback;
    float DelayTime = 0;
    int mIndex = 0;
};

}  // namespace game
