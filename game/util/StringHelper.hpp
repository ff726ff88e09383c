#pragma once
// Text helpers: ASCII codes, number parsing that never fails (0 instead), byte decoding and
// "1%"-style placeholder filling.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class StringHelper {
  public:
    static std::string AscToString(int code);
    static int getAsc(std::optional<std::string_view> text);
    static bool isNum(std::string_view text);

    // UTF-8 unless a byte-order mark says UTF-16 or UTF-32; the mark is dropped. The result is UTF-8.
    static std::string ReadFromBytes(std::span<const std::uint8_t> bytes);

    // Split at every separator (empty pieces included), each piece parsed, 0 where it does not parse;
    // a missing text gives an empty array.
    static std::vector<int> ReadIntArrayFromString(std::optional<std::string_view> text, char separator);
    static std::vector<float> ReadFloatArrayFromString(std::optional<std::string_view> text, char separator);

    // Optional sign and surrounding blanks; 0 when the text does not parse.
    static int IntParse(std::string_view text);
    // Also a decimal point, an exponent and "," group separators; 0 when the text does not parse.
    static float FloatParse(std::string_view text);
    // The strict forms behind the two above: nullopt when the text does not parse.
    static std::optional<std::int64_t> TryParseInteger(std::string_view text);
    static std::optional<float> TryParseFloat(std::string_view text);

    // Replaces "1%" by values[0], "2%" by values[1], ... in that order; a value "0" is skipped and
    // its placeholder stays. A missing template gives a missing result.
    static std::optional<std::string> GenerateCompleteDescription(
        std::optional<std::string_view> templateText, const std::vector<std::string>& values);
};

}  // namespace game
