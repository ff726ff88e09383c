#pragma once
// One row of a config table: its "MAIN_KEY" and its parsed JSON object; columns are converted on
// request.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

class DataOneLine {
  public:
    // Keeps the row and reads its key; false (id left at 0) when "MAIN_KEY" is missing or is not a
    // decimal 32-bit integer, written as a number or as a string.
    bool Load(nlohmann::json row);

    // A missing column gives the empty text.
    std::string GetString(std::string_view Key) const;
    // A missing column gives 0; text that does not parse is logged as an error and gives 0 too.
    int GetInt(std::string_view Key) const;
    float GetFloat(std::string_view Key) const;
    // One element per child of a JSON array column; none when the column is missing, empty or a scalar.
    std::optional<std::vector<int>> GetIntArray(std::string_view Key) const;
    std::optional<std::vector<float>> GetFloatArray(std::string_view Key) const;
    std::optional<std::vector<std::string>> GetStringArray(std::string_view Key) const;

    // The text of a scalar value ("" for null).
    static std::string ScalarText(const nlohmann::json& value);

    int id = 0;
    nlohmann::json mJson;

  private:
    const nlohmann::json* Column(std::string_view Key) const;
    const nlohmann::json* ArrayColumn(std::string_view Key) const;
    int ToInt(const nlohmann::json& value, std::string_view Key) const;
    float ToFloat(const nlohmann::json& value, std::string_view Key) const;
};

}  // namespace game
