/*
 * Reads numbers from JSON values by way of their text, so 5 and "5" take the same path and give
 * the same result. It also tests text for JSON syntax.
 */
#include "game/data/JsonHelper.hpp"

#include "engine/core/Log.hpp"
#include "game/data/DataOneLine.hpp"
#include "game/util/StringHelper.hpp"

namespace game {

int JsonHelper::IntParse(const nlohmann::json& node) {
    return StringHelper::IntParse(DataOneLine::ScalarText(node));
}

float JsonHelper::FloatParse(const nlohmann::json& node) {
    return StringHelper::FloatParse(DataOneLine::ScalarText(node));
}

std::int64_t JsonHelper::LongParse(const nlohmann::json& node) {
    return StringHelper::TryParseInteger(DataOneLine::ScalarText(node)).value_or(0);
}

bool JsonHelper::IsJson(std::string_view json) {
    // Only checks the syntax; it builds no value and does not throw on bad input.
    return nlohmann::json::accept(json);
}

void JsonHelper::LogError(std::string_view what) {
    engine::log::Error("JsonHelper.JsonToClass: {}", what);
}

}  // namespace game
