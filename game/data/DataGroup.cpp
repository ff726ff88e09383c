/*
 * Loads a JSON config table into a map keyed by row id, which GetData() then searches. Load()
 * reads, parses and checks the rows in turn; the first bad one ends in Fail(), which empties the
 * map, so a table is either complete or has no rows.
 */
#include "game/data/DataGroup.hpp"

#include <set>
#include <utility>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/resources/JsonText.hpp"
#include "game/data/AppConfig.hpp"
#include "game/data/ResourceHelper.hpp"
#include "game/util/StringHelper.hpp"

namespace game {

const DataOneLine* DataGroup::GetData(int id) const {
    auto it = _dataDic.find(id);
    return it == _dataDic.end() ? nullptr : &it->second;
}

bool DataGroup::Fail(std::string error) {
    _dataDic.clear();
    loadError_ = std::move(error);
    engine::log::Error("{}", loadError_);
    return false;
}

bool DataGroup::Load(std::string_view name, std::string_view path) {
    if (isLoad_) return loadError_.empty();
    // The name "Level" gives "GameConfigData/Level.json.txt"; with the path "Mod/" it gives
    // "Mod/Level.txt", so a path brings its own slash.
    const std::string fileName =
        path.empty() ? std::string(AppConfig::FOLDER_DATACONFIG) + std::string(name) + ".json.txt"
                     : std::string(path) + std::string(name) + ".txt";
    // Set before reading, so a failed load is not retried: later calls return false while
    // loadError_ holds its text.
    isLoad_ = true;
    const std::string where = "config table \"" + fileName + "\"";

    auto bytes = ResourceHelper::QueryFileContent(fileName);
    if (!bytes) return Fail(where + " could not be read");
    const std::string text = StringHelper::ReadFromBytes(*bytes);
    nlohmann::json root;
    std::vector<std::string> names;  // an object root's rows, in document order
    if (std::string why; !engine::ParseJson(text, root, why, names))
        return Fail(where + " is not valid JSON (" + why + ")");
    if (!root.is_array() && !root.is_object()) return Fail(where + ": the root holds no rows");

    _dataDic.clear();
    std::set<std::string> seen;
    const std::size_t rows = root.is_object() ? names.size() : root.size();
    for (std::size_t i = 0; i < rows; ++i) {
        const int rowNumber = int(i) + 1;
        std::string row = "row " + std::to_string(rowNumber);
        if (root.is_object()) {
            row += " (\"" + names[i] + "\")";
            // The parsed object keeps one value per name, so a repeat shows up only in the
            // separate name list.
            if (!seen.insert(names[i]).second) return Fail(where + ": " + row + " repeats the row name");
        }
        const nlohmann::json& value = root.is_object() ? root[names[i]] : root[i];
        DataOneLine line;
        if (!line.Load(value)) return Fail(where + ": " + row + " has no decimal \"MAIN_KEY\"");
        // Copied out first, because the line is moved into the map and the error text still needs
        // the id.
        const int id = line.id;
        if (!_dataDic.emplace(id, std::move(line)).second)
            return Fail(where + ": " + row + " repeats \"MAIN_KEY\" " + std::to_string(id));
    }
    return true;
}

}  // namespace game
