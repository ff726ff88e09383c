/*
 * Passes a button's click on to one of two callback lists, along with the cell's index. The list
 * is read at the click, so callbacks added after SetClick or SetClick2 are reached too.
 */
#include "game/scenes/ScrollCellClick.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/ui/Button.hpp"

namespace game {

SHARDFALL_COMPONENT(ScrollCellClick) {
    type.Field("CellIndex", &ScrollCellClick::CellIndex);
}

void ScrollCellClick::Wire(engine::Button* button,
                           std::vector<std::function<void(int)>> ScrollCellClick::*chain) {
    if (!button) button = GetComponent<engine::Button>();
    if (!button) return;
    // The button may belong to another object and outlive this cell; the Ref lets the listener
    // notice.
    engine::Ref<ScrollCellClick> self(this);
    button->onClick.AddListener([self, chain] {
        ScrollCellClick* cell = self.get();
        if (!cell) return;
        // A listener may grow the chain; the calls go to the ones there at the click.
        const auto calls = cell->*chain;
        // Read once, so each callback gets the same index.
        const int index = cell->CellIndex;
        for (const auto& call : calls)
            if (call) call(index);
    });
}

void ScrollCellClick::SetClick(engine::Button* button) {
    Wire(button, &ScrollCellClick::OnClicked);
}
void ScrollCellClick::SetClick2(engine::Button* button) {
    Wire(button, &ScrollCellClick::OnClicked2);
}

}  // namespace game
