#pragma once
// The level list: one cell per level of the level table, showing which are cleared and which are
// still locked; a tap on an open level starts it and closes the panels.
#include <vector>

#include "game/scenes/ScrollManage.hpp"

namespace game {

struct LevelRow {
    int level = 0;
    bool cleared = false;
    bool locked = false;
    bool current = false;  // the saved level: the one to play next
};

class LevelList final : public ScrollManage<LevelRow> {
  public:
    static constexpr const char* kCellPicture = "Image/UI/cell";
    static constexpr const char* kClearedPicture = "Image/UI/cell_cleared";
    // The furthest level the player has reached, kept apart from the saved level to play.
    static constexpr const char* kReachedKey = "levelReached";

    std::vector<LevelRow> rows;

    void Start() override;
    void SetNewCellData(const LevelRow& item, engine::Transform& cell) override;

    // The level table's levels against the saved progress: every level before the furthest one
    // reached is cleared, later ones are locked, and all are cleared once the game went round.
    static std::vector<LevelRow> Rows();
    // Plays `level` now; nothing for a locked level or without a game manager.
    void StartLevel(int index);
};

}  // namespace game
