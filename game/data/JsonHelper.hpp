#pragma once
// Forgiving number reads of JSON values (0 when they do not parse) and plain-object <-> JSON text
// through nlohmann's to_json/from_json.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game {

class JsonHelper {
  public:
    static int IntParse(const nlohmann::json& node);
    static float FloatParse(const nlohmann::json& node);
    static std::int64_t LongParse(const nlohmann::json& node);
    static bool IsJson(std::string_view json);

    // nullopt (with a log line) when the text is not JSON or does not fit T.
    template <class T>
    static std::optional<T> JsonToClass(std::string_view text) {
        nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded()) {
            LogError("not valid JSON");
            return std::nullopt;
        }
        try {
            return j.get<T>();
        } catch (const nlohmann::json::exception& e) {
            LogError(e.what());
            return std::nullopt;
        }
    }
    template <class T>
    static std::string ClassToJson(const T& value) {
        return nlohmann::json(value).dump();
    }

  private:
    static void LogError(std::string_view what);
};

}  // namespace game
