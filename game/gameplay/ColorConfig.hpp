#pragma once
// The game screen's colour themes. Every block of 25 levels takes the next theme, round and round.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/gameplay/ColorData.hpp"

namespace game {

class ColorConfig final : public engine::Component {
  public:
    static inline ColorConfig* instance = nullptr;

    int ColorIndex = -1;  // not used
    // The themes in order: the ColorData components of this object's children.
    std::vector<engine::Ref<ColorData>> colorList;

    void Awake() override;
    void OnDestroy() override;

    // Null, with an error line, when there is no theme at all.
    ColorData* GetColorData(int level);
    // Takes the themes from the children again (after adding some in code).
    void CollectThemes();
};

}  // namespace game
