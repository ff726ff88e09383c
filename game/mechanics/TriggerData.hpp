#pragma once
// Free configuration values a level can hang on a trigger; it removes its object once marked.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class TriggerData final : public engine::Component {
  public:
    int Type = 0;
    int ConfigID = 0;
    int UnitonType = 0;
    int Parmiter1 = 0;
    int Parmiter2 = 0;
    float Parmiter3 = 0;
    float Parmiter4 = 0;
    engine::Ref<engine::GameObject> ParObject;
    engine::Ref<engine::GameObject> Par2Object;
    bool _Removed = false;
    bool _IsEnable = true;

    bool Removed() const { return _Removed; }
    void SetRemoved(bool removed) { _Removed = removed; }
    bool IsEnable() const { return !_Removed && _IsEnable; }
    void SetIsEnable(bool enable) { _IsEnable = enable; }

    void Update() override;
};

}  // namespace game
