#pragma once
// The registry of config tables, loaded on first use; answers the game manager's two questions
// about the level table.
#include <string>

#include "game/data/DataGroup.hpp"

namespace game {

class DataManager {
  public:
    static DataManager& instance();

    void InitData();
    int getStageNum() const;
    // The "filePath" of the row stageNUM + 100000; the empty text when there is none.
    std::string getMapFilePath(int stageNUM) const;
    // Why the level table cannot be used (shown instead of a level); empty when it is fine.
    const std::string& LoadError() const { return levelData.loadError(); }

    DataGroup levelData;

  private:
    bool _isLoaded = false;
};

}  // namespace game
