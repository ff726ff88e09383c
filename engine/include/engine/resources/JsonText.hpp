#pragma once
// Reading content JSON without trusting it: the parser never throws, deep nesting is refused before
// anything recurses over it, and numbers are taken only when the target type holds them.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Arrays and objects nested deeper than this are refused (a template's children nest two levels
// per object, so this is 64 levels of objects).
inline constexpr int kMaxJsonDepth = 128;

// Parses `text` into `out`. False, with one line in `error`, for malformed text, numbers beyond
// double range and nesting deeper than kMaxJsonDepth.
bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error);
// As above; also lists the root object's member names in document order (the parsed object keeps
// them sorted), repeats included.
bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error,
               std::vector<std::string>& rootKeys);

// A number within float range (JSON has no infinities; 1e39 would become one).
bool JsonToFloat(const nlohmann::json& j, float& out);
// A whole number within 32-bit signed range (4294967297 must not wrap to 1).
bool JsonToInt(const nlohmann::json& j, int& out);

}  // namespace engine
