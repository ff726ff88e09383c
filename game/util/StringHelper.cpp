/*
 * Parses numbers out of text, decodes raw bytes into UTF-8 strings and fills numbered
 * placeholders. Parsing is layered: the strict TryParse functions trim blanks, take off one sign
 * and return nullopt for bad input, IntParse and FloatParse turn that into 0, and the array
 * readers run one of those two on each piece SplitParse cuts. Decoding picks a converter by the
 * byte-order mark. Nothing is kept between calls, so they need no order.
 */
#include "game/util/StringHelper.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Portable.hpp"
#include "engine/core/Utf8.hpp"

namespace game {

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Drops a leading "+" or "-"; true for a minus.
bool TakeSign(std::string_view& text) {
    // Takes one sign at most: "--5" leaves "-5", which the integer parser then refuses for not
    // starting with a digit.
    if (text.empty() || (text[0] != '+' && text[0] != '-')) return false;
    const bool negative = text[0] == '-';
    text.remove_prefix(1);
    return negative;
}

// Walks two-byte units; an odd last byte is dropped. A high surrogate followed by a low one is
// joined into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A
// surrogate without its partner goes to AppendUtf8 as it stands.
std::string FromUtf16(std::span<const std::uint8_t> b, bool bigEndian) {
    std::string out;
    auto unit = [&](std::size_t i) -> std::uint32_t {
        return bigEndian ? (std::uint32_t(b[i]) << 8) | b[i + 1] : (std::uint32_t(b[i + 1]) << 8) | b[i];
    };
    for (std::size_t i = 0; i + 1 < b.size(); i += 2) {
        std::uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < b.size()) {
            std::uint32_t lo = unit(i + 2);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                engine::AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                i += 2;
                continue;
            }
        }
        engine::AppendUtf8(out, u);
    }
    return out;
}

std::string FromUtf32(std::span<const std::uint8_t> b, bool bigEndian) {
    std::string out;
    for (std::size_t i = 0; i + 3 < b.size(); i += 4) {
        std::uint32_t cp = bigEndian ? (std::uint32_t(b[i]) << 24) | (std::uint32_t(b[i + 1]) << 16) |
                                           (std::uint32_t(b[i + 2]) << 8) | b[i + 3]
                                     : (std::uint32_t(b[i + 3]) << 24) | (std::uint32_t(b[i + 2]) << 16) |
                                           (std::uint32_t(b[i + 1]) << 8) | b[i];
        engine::AppendUtf8(out, cp);
    }
    return out;
}

bool StartsWith(std::span<const std::uint8_t> b, std::initializer_list<std::uint8_t> mark) {
    if (b.size() < mark.size()) return false;
    std::size_t i = 0;
    for (auto m : mark)
        if (b[i++] != m) return false;
    return true;
}

// Gives one piece more than there are separators: "4,,7" cut at "," makes three, the middle one
// empty. An empty text is a single empty piece, so the int reader returns {0} for it and {} only
// for a missing text.
template <class T, class Parse>
std::vector<T> SplitParse(std::optional<std::string_view> text, char separator, Parse parse) {
    std::vector<T> out;
    if (!text) return out;
    std::string_view rest = *text;
    while (true) {
        auto cut = rest.find(separator);
        out.push_back(parse(rest.substr(0, cut)));
        if (cut == std::string_view::npos) break;
        rest.remove_prefix(cut + 1);
    }
    return out;
}
}  // namespace

std::string StringHelper::AscToString(int code) {
    const auto byte = static_cast<unsigned>(code) & 0xFFu;
    return std::string(1, byte > 127 ? '?' : static_cast<char>(byte));
}

int StringHelper::getAsc(std::optional<std::string_view> text) {
    if (!text || text->empty()) return -1;
    // A plain char may be signed, and a byte above 127 would then be negative and slip past the
    // test; 63 is the code of "?".
    const auto first = static_cast<unsigned char>(text->front());
    return first > 127 ? 63 : first;
}

bool StringHelper::isNum(std::string_view text) {
    return text.size() == 1 && text[0] >= '0' && text[0] <= '9';
}

std::string StringHelper::ReadFromBytes(std::span<const std::uint8_t> bytes) {
    // The little-endian UTF-32 mark FF FE 00 00 begins with the UTF-16 one, FF FE, so it has to be
    // tested first. After a UTF-8 mark the rest falls through to the plain copy at the end, which
    // does not validate it.
    if (StartsWith(bytes, {0xEF, 0xBB, 0xBF}))
        bytes = bytes.subspan(3);
    else if (StartsWith(bytes, {0xFF, 0xFE, 0x00, 0x00}))
        return FromUtf32(bytes.subspan(4), false);
    else if (StartsWith(bytes, {0x00, 0x00, 0xFE, 0xFF}))
        return FromUtf32(bytes.subspan(4), true);
    else if (StartsWith(bytes, {0xFF, 0xFE}))
        return FromUtf16(bytes.subspan(2), false);
    else if (StartsWith(bytes, {0xFE, 0xFF}))
        return FromUtf16(bytes.subspan(2), true);
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::optional<std::int64_t> StringHelper::TryParseInteger(std::string_view text) {
    text = Trim(text);
    const bool negative = TakeSign(text);
    if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
    // Held unsigned because the lowest int64 has the magnitude 2^63, one above kMax, which is
    // accepted only with a minus.
    std::uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // The whole text has to be consumed: "12x" stops at "x" and is refused.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (magnitude > kMax + (negative ? 1 : 0)) return std::nullopt;
    // 2^63 does not fit in int64, so it cannot be cast and negated like the smaller magnitudes;
    // the minimum is returned directly.
    if (negative)
        return magnitude == kMax + 1 ? std::numeric_limits<std::int64_t>::min()
                                     : -static_cast<std::int64_t>(magnitude);
    return static_cast<std::int64_t>(magnitude);
}

std::optional<float> StringHelper::TryParseFloat(std::string_view text) {
    text = Trim(text);
    // Collects the number without its group commas: "1,234.5" becomes "1234.5", while "1.5,2" is
    // refused at its comma.
    std::string clean;
    const bool negative = TakeSign(text);
    // Group separators belong to the integer part only; letters other than an exponent mark (so no
    // "inf" or "nan") are refused.
    bool seenPointOrExponent = false, digits = false;
    for (char c : text) {
        if (c == ',' && !seenPointOrExponent) continue;
        if (c == '.' || c == 'e' || c == 'E')
            seenPointOrExponent = true;
        else if (c >= '0' && c <= '9')
            digits = true;
        else if (c != '+' && c != '-')
            return std::nullopt;
        // A sign only opens the number or its exponent: "--5" and "+-5" are not numbers.
        else if (clean.empty() || (clean.back() != 'e' && clean.back() != 'E'))
            return std::nullopt;
        clean += c;
    }
    // A digit is needed, and the text may not open with the exponent mark: "." and "e5" both end
    // here.
    if (!digits || clean.empty() || clean[0] == 'e' || clean[0] == 'E') return std::nullopt;
    float value = 0;
    auto [end, ec] = engine::FromCharsFloat(clean.data(), clean.data() + clean.size(), value);
    if (ec != std::errc() || end != clean.data() + clean.size() || !std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

int StringHelper::IntParse(std::string_view text) {
    auto v = TryParseInteger(text);
    // Checked before the narrowing cast: "3000000000" fits int64 but not int, so it gives 0.
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(*v);
}

float StringHelper::FloatParse(std::string_view text) {
    return TryParseFloat(text).value_or(0.0f);
}

std::vector<int> StringHelper::ReadIntArrayFromString(std::optional<std::string_view> text, char separator) {
    return SplitParse<int>(text, separator, [](std::string_view s) { return IntParse(s); });
}

std::vector<float> StringHelper::ReadFloatArrayFromString(std::optional<std::string_view> text,
                                                          char separator) {
    return SplitParse<float>(text, separator, [](std::string_view s) { return FloatParse(s); });
}

std::optional<std::string> StringHelper::GenerateCompleteDescription(
    std::optional<std::string_view> templateText, const std::vector<std::string>& values) {
    if (!templateText) return std::nullopt;
    std::string text(*templateText);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string& v = values[i];
        if (v == "0") continue;
        const std::string placeholder = std::to_string(i + 1) + "%";
        // Searching on from behind the inserted value keeps the loop finite when the value itself
        // contains the placeholder.
        for (std::size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + v.size())) {
            text.replace(at, placeholder.size(), v);
        }
    }
    return text;
}

}  // namespace game
