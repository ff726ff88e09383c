#pragma once
// A list cell's index and its button clicks, reported with the index.
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"

namespace engine {
class Button;
}

namespace game {

class ScrollCellClick final : public engine::Component {
  public:
    int CellIndex = 0;
    std::vector<std::function<void(int)>> OnClicked;
    std::vector<std::function<void(int)>> OnClicked2;

    // A click listener on the button (the cell's own when null) that tells OnClicked / OnClicked2.
    void SetClick(engine::Button* button = nullptr);
    void SetClick2(engine::Button* button = nullptr);

  private:
    void Wire(engine::Button* button, std::vector<std::function<void(int)>> ScrollCellClick::*chain);
};

}  // namespace game
