#pragma once
// Makes an effect from its template after a delay, then removes itself.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace game {

class DelayPlayEffect : public engine::Component {
  public:
    static DelayPlayEffect& setDelayPlayEffect(float delayTime, std::string effectTemplatePath,
                                               engine::Vec2 pos);
    DelayPlayEffect& setScale(float vscale);

    void Update() override;
    void clear();

    float delayTime = 0.2f;
    std::string effectTemplate;
    bool IsNeedDestroyObj = false;
    engine::Vec2 pos{0, 0};
    float scale = 1;
};

}  // namespace game
