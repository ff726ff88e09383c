/*
 * Builds the registry on the first call to instance(), which also loads the level table, and
 * answers level questions from that table.
 */
#include "game/data/DataManager.hpp"

#include <limits>
#include <memory>

#include "engine/core/Engine.hpp"

namespace game {

namespace {
std::unique_ptr<DataManager> g_instance;
// The callback destroys the registry; the next instance() call builds and loads a new one.
const engine::StaticReset g_reset([] { g_instance.reset(); });
}  // namespace

DataManager& DataManager::instance() {
    if (!g_instance) {
        g_instance = std::make_unique<DataManager>();
        g_instance->InitData();
    }
    return *g_instance;
}

void DataManager::InitData() {
    if (_isLoaded) return;
    // Set before loading, so a failed load is not repeated.
    _isLoaded = true;
    levelData.Load("LevelData", "");
}

int DataManager::getStageNum() const {
    return levelData.GetDataCount();
}

std::string DataManager::getMapFilePath(int stageNUM) const {
    // Keys are 100000 + level; a level beyond that range has no row (and must not overflow).
    if (stageNUM > std::numeric_limits<int>::max() - 100000) return std::string();
    // Level 3 is looked up as 100003.
    const DataOneLine* row = levelData.GetData(stageNUM + 100000);
    return row ? row->GetString("filePath") : std::string();
}

}  // namespace game
