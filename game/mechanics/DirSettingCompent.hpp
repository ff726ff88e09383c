#pragma once
// A start point and a direction read once from two marker objects.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class DirSettingCompent final : public engine::Component {
  public:
    engine::Ref<engine::GameObject> StartPosObject;
    engine::Ref<engine::GameObject> DirPosObject;
    engine::Vec2 posStart{0, 0};
    engine::Vec2 direction{0, 0};

    engine::Vec2 GetStartPos();
    // Call GetStartPos first: the direction is measured from the cached start.
    engine::Vec2 GetDir();
};

}  // namespace game
