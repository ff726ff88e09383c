#pragma once
// A config table: rows by their integer "MAIN_KEY". Loaded once; a load that fails leaves the table
// empty with its error kept, and is not tried again.
#include <map>
#include <string>
#include <string_view>

#include "game/data/DataOneLine.hpp"

namespace game {

class DataGroup {
  public:
    // `path` empty: "GameConfigData/" + name + ".json.txt"; otherwise `path` + name + ".txt".
    // False (with one error line naming the file and the row) when the table cannot be used.
    bool Load(std::string_view name, std::string_view path);

    int GetDataCount() const { return static_cast<int>(_dataDic.size()); }
    // nullptr when no row has that key.
    const DataOneLine* GetData(int id) const;
    const std::map<int, DataOneLine>& dataDic() const { return _dataDic; }
    bool isLoad() const { return isLoad_; }
    // Why the load failed; empty when it did not.
    const std::string& loadError() const { return loadError_; }

  private:
    bool Fail(std::string error);

    std::map<int, DataOneLine> _dataDic;
    bool isLoad_ = false;
    std::string loadError_;
};

}  // namespace game
