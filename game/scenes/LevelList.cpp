/*
 * Builds the level rows from the level table and the saved progress, gives them to the scrolling
 * list, and turns a tapped index back into a level to play. Start fills rows before showing them,
 * and StartLevel looks the index up in that same vector.
 */
#include "game/scenes/LevelList.hpp"

#include <algorithm>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/data/DataManager.hpp"
#include "game/data/GameDataSave.hpp"
#include "game/gameplay/LaserManager.hpp"
#include "game/scenes/GamePanel.hpp"
#include "game/util/CompmentHelper.hpp"
#include "game/util/ObjectFastSetHelper.hpp"

namespace game {

SHARDFALL_COMPONENT(LevelList) {
    ScrollManageFields<LevelList, LevelRow>(type);
}

std::vector<LevelRow> LevelList::Rows() {
    const int saved = GameDataSave::GetInt("level", 1);
    // The saved level can be behind the furthest one after a replay. With saved 3 and reached 8,
    // levels 1 to 7 are cleared, 8 is open, 9 and up are locked, and 3 is the current one.
    const int reached = std::max(saved, GameDataSave::GetInt(kReachedKey, 1));
    const bool wentRound = GameDataSave::GetInt("levelClearTime", 0) > 0;
    const DataManager& data = DataManager::instance();
    std::vector<LevelRow> out;
    for (int level = 1; level <= data.getStageNum(); ++level) {
        // A level without a map file gets no row, so an index is not simply level - 1: if level 2
        // has none, index 1 is level 3.
        if (data.getMapFilePath(level).empty()) continue;
        LevelRow r;
        r.level = level;
        r.cleared = wentRound || level < reached;
        r.current = level == saved;
        r.locked = !wentRound && level > reached;
        out.push_back(r);
    }
    return out;
}

void LevelList::Start() {
    rows = Rows();
    OnSelectedRecall = [this](int index) { StartLevel(index); };
    ShowCellsData(rows);
}

void LevelList::SetNewCellData(const LevelRow& item, engine::Transform& cell) {
    ObjectFastSetHelper::SetText(&cell, "button/label", "Level " + std::to_string(item.level));
    ObjectFastSetHelper::SetActive(&cell, "button/check", item.cleared);
    ObjectFastSetHelper::SetActive(&cell, "button/lock", item.locked);
    if (auto* image = CompmentHelper::SaveGetCompment<engine::Image>(&cell, "button"))
        image->SetSprite(item.cleared ? kClearedPicture : kCellPicture);
}

void LevelList::StartLevel(int index) {
    if (index < 0 || index >= static_cast<int>(rows.size()) || rows[index].locked) return;
    LaserManager* lm = LaserManager::instance;
    if (!lm) return;
    engine::log::Info("LevelList: playing level {}", rows[index].level);
    // The game saves the level after the one cleared: keep the furthest one, or replaying an
    // early level would lose the progress.
    const int reached = std::max(GameDataSave::GetInt("level", 1), GameDataSave::GetInt(kReachedKey, 1));
    GameDataSave::SetInt(kReachedKey, reached);
    // Each close updates the pause at once, so a pause held by the panels is over before InitGame
    // runs.
    GamePanel::CloseAll();
    lm->level = rows[index].level;
    lm->InitGame();
}

}  // namespace game
