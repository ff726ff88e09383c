#include "engine/resources/JsonText.hpp"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// Depth of brackets outside strings; the parser itself does not recurse, but everything that walks
// the tree afterwards (our loaders, dump) does.
bool TooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

std::string WithoutPrefix(std::string what) {
    if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
        what = what.substr(close + 2);
    return what;
}

// The depth check and the error text both parsers share; `parse` throws nlohmann's exceptions.
template <class Parse>
bool ParseChecked(std::string_view text, std::string& error, Parse parse) {
    if (TooDeep(text)) {
        // Appended: GCC 12 at -O3 reports a literal + string here as out of bounds (bug 105651).
        error = "malformed JSON: nested deeper than ";
        error.append(std::to_string(kMaxJsonDepth)).append(" levels");
        return false;
    }
    try {
        parse();
        return true;
    } catch (const nlohmann::json::exception& e) {
        // parse_error for bad syntax, out_of_range for a number like 1e400.
        error = "malformed JSON: " + WithoutPrefix(e.what());
        return false;
    }
}
}  // namespace

bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error) {
    // No callback: nlohmann's plain parser builds the same value at a fraction of the cost, and
    // parsing is most of loading a scene.
    return ParseChecked(text, error, [&] { out = nlohmann::json::parse(text); });
}

bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error,
               std::vector<std::string>& rootKeys) {
    rootKeys.clear();
    return ParseChecked(text, error, [&] {
        out = nlohmann::json::parse(
            text, [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
                if (depth == 1 && event == nlohmann::json::parse_event_t::key)
                    rootKeys.push_back(parsed.get<std::string>());
                return true;
            });
    });
}

bool JsonToFloat(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) return false;
    out = static_cast<float>(d);
    return true;
}

bool JsonToInt(const nlohmann::json& j, int& out) {
    constexpr auto lo = std::numeric_limits<int>::min();
    constexpr auto hi = std::numeric_limits<int>::max();
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > std::uint64_t(hi)) return false;
        out = int(u);
        return true;
    }
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v < lo || v > hi) return false;
        out = int(v);
        return true;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (!(d >= double(lo) && d <= double(hi)) || d != std::floor(d)) return false;
        out = int(d);
        return true;
    }
    return false;
}

}  // namespace engine
