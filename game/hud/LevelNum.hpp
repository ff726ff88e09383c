#pragma once
// The level number (plus OffSet). Its object is where a level list would open from.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Text.hpp"

namespace game {

class LevelNum final : public engine::Component {
  public:
    engine::Ref<engine::Text> text;
    int OffSet = 0;

    void Awake() override;
    void FlushLevelNum();
};

}  // namespace game
