/*
 * Turns one JSON row of a config table into typed values. Load has to come first: it keeps the
 * object and reads the key, which the error lines later use to name the row. Each getter looks its
 * column up in the kept object and passes it through a strict converter that takes a number or its
 * text form. A value that does not convert is logged and becomes 0, so the caller still gets a
 * result.
 */
#include "game/data/DataOneLine.hpp"

#include <limits>

#include "engine/core/Log.hpp"
#include "engine/resources/JsonText.hpp"
#include "game/util/StringHelper.hpp"

namespace game {

namespace {
// Fractional numbers such as 3.0, booleans, null, arrays and objects match neither branch, leave n
// unset and give nothing.
std::optional<int> StrictInt(const nlohmann::json& v) {
    std::optional<std::int64_t> n;
    if (v.is_number_integer()) {
        int i = 0;
        if (!engine::JsonToInt(v, i)) return std::nullopt;  // 2^64 - 1 must not wrap to -1
        return i;
    }
    if (v.is_string()) n = StringHelper::TryParseInteger(v.get_ref<const std::string&>());
    // Text is parsed into 64 bits first, so "2147483648" is rejected here instead of being changed
    // by the cast.
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*n);
}

std::optional<float> StrictFloat(const nlohmann::json& v) {
    if (v.is_number()) {
        float f = 0;
        if (!engine::JsonToFloat(v, f)) return std::nullopt;
        return f;
    }
    if (v.is_string()) return StringHelper::TryParseFloat(v.get_ref<const std::string&>());
    return std::nullopt;
}

// Every element of an array column, converted; nothing when there is no such column.
template <class T, class Convert>
std::optional<std::vector<T>> EachOf(const nlohmann::json* column, Convert convert) {
    if (!column) return std::nullopt;
    std::vector<T> out;
    // A failed element is still pushed with its fallback value, so positions match the column:
    // ["7", "x"] read as integers gives 7 and 0.
    for (auto& e : *column) out.push_back(convert(e));
    return out;
}
}  // namespace

bool DataOneLine::Load(nlohmann::json row) {
    mJson = std::move(row);
    // Cleared first, so a failed load does not keep the key of an earlier row.
    id = 0;
    if (!mJson.is_object()) return false;
    auto it = mJson.find("MAIN_KEY");
    if (it == mJson.end()) return false;
    auto key = StrictInt(*it);
    if (!key) return false;
    id = *key;
    return true;
}

std::string DataOneLine::ScalarText(const nlohmann::json& value) {
    // Returned bare, because dump() would put quotes around it. Numbers, booleans, arrays and
    // objects go through dump() as JSON text.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return "";
    return value.dump();
}

// The pointer leads into mJson and is valid only until the row changes. A column holding null is
// found, so GetInt logs an error for it, unlike a missing column.
const nlohmann::json* DataOneLine::Column(std::string_view Key) const {
    if (!mJson.is_object()) return nullptr;
    auto it = mJson.find(Key);
    return it == mJson.end() ? nullptr : &*it;
}

const nlohmann::json* DataOneLine::ArrayColumn(std::string_view Key) const {
    const nlohmann::json* c = Column(Key);
    return (c && c->is_array() && !c->empty()) ? c : nullptr;
}

int DataOneLine::ToInt(const nlohmann::json& value, std::string_view Key) const {
    if (auto v = StrictInt(value)) return *v;
    engine::log::Error("config row {}: column \"{}\" is not an integer: {}", id, Key, value.dump());
    return 0;
}

float DataOneLine::ToFloat(const nlohmann::json& value, std::string_view Key) const {
    if (auto v = StrictFloat(value)) return *v;
    engine::log::Error("config row {}: column \"{}\" is not a number: {}", id, Key, value.dump());
    return 0;
}

std::string DataOneLine::GetString(std::string_view Key) const {
    const nlohmann::json* c = Column(Key);
    return c ? ScalarText(*c) : std::string();
}

int DataOneLine::GetInt(std::string_view Key) const {
    const nlohmann::json* c = Column(Key);
    return c ? ToInt(*c, Key) : 0;
}

float DataOneLine::GetFloat(std::string_view Key) const {
    const nlohmann::json* c = Column(Key);
    return c ? ToFloat(*c, Key) : 0.0f;
}

std::optional<std::vector<int>> DataOneLine::GetIntArray(std::string_view Key) const {
    return EachOf<int>(ArrayColumn(Key), [&](const nlohmann::json& e) { return ToInt(e, Key); });
}

std::optional<std::vector<float>> DataOneLine::GetFloatArray(std::string_view Key) const {
    return EachOf<float>(ArrayColumn(Key), [&](const nlohmann::json& e) { return ToFloat(e, Key); });
}

std::optional<std::vector<std::string>> DataOneLine::GetStringArray(std::string_view Key) const {
    return EachOf<std::string>(ArrayColumn(Key), &ScalarText);
}

}  // namespace game
