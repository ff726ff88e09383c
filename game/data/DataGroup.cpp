#include "game/data/DataGroup.hpp"

#include <utility>

#include "engine/core/Log.hpp"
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
    const std::string fileName =
        path.empty() ? std::string(AppConfig::FOLDER_DATACONFIG) + std::string(name) + ".json.txt"
                     : std::string(path) + std::string(name) + ".txt";
    isLoad_ = true;
    const std::string where = "config table \"" + fileName + "\"";

    auto bytes = ResourceHelper::QueryFileContent(fileName);
    if (!bytes) return Fail(where + " could not be read");
    const std::string text = StringHelper::ReadFromBytes(*bytes);
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) return Fail(where + " is not valid JSON");
    if (!root.is_array() && !root.is_object()) return Fail(where + ": the root holds no rows");

    _dataDic.clear();
    int rowNumber = 0;
    for (auto it = root.begin(); it != root.end(); ++it) {
        ++rowNumber;
        const std::string row = root.is_object()
                                    ? "row " + std::to_string(rowNumber) + " (\"" + it.key() + "\")"
                                    : "row " + std::to_string(rowNumber);
        DataOneLine line;
        if (!line.Load(*it)) return Fail(where + ": " + row + " has no decimal \"MAIN_KEY\"");
        const int id = line.id;
        if (!_dataDic.emplace(id, std::move(line)).second)
            return Fail(where + ": " + row + " repeats \"MAIN_KEY\" " + std::to_string(id));
    }
    return true;
}

}  // namespace game
