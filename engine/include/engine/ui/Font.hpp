#pragma once
// A TrueType font rasterised on demand into glyph atlas pages (white RGBA textures whose alpha is
// the coverage). Glyphs are cached per code point and pixel size; a full page starts a new one, so
// glyphs already handed out never move.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"

namespace engine {

class Texture2D;

struct Glyph {
    float advance = 0;
    Vec2 min, max;      // quad relative to the pen on the baseline (y up), in pixels
    Vec2 uvMin, uvMax;  // at min and max
    int page = -1;      // -1: nothing to draw (a space)
};

class Font {
  public:
    static constexpr const char* kDefaultFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr int kPageSize = 1024;

    // The system DejaVu Sans, loaded once; null (one log line) when it is not installed.
    static std::shared_ptr<Font> Default();
    // A font resource ("fonts/Title" -> <root>/fonts/Title.ttf), cached; "" or a missing or bad
    // file gives the default font (one log line).
    static std::shared_ptr<Font> Load(std::string_view resourcePath);
    // Null when the file cannot be read or is not a font. For installed system fonts.
    static std::shared_ptr<Font> FromFile(const std::string& file);
    // From the bytes of a font file; null and `error` when they are not a font stb can read safely.
    static std::shared_ptr<Font> FromBytes(std::string bytes, std::string& error);
    static void ClearCache();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const Glyph& GetGlyph(char32_t codePoint, int pixelSize);
    float Kerning(char32_t left, char32_t right, int pixelSize) const;
    float Ascent(int pixelSize) const;
    float Descent(int pixelSize) const;  // negative: below the baseline
    float LineHeight(int pixelSize) const;

    // Pushes new glyph pixels to the page textures (once per page a frame, not per glyph).
    void Upload();
    const std::vector<std::shared_ptr<Texture2D>>& pages() const { return textures_; }

  private:
    Font();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::map<std::uint64_t, Glyph> glyphs_;
    std::vector<std::shared_ptr<Texture2D>> textures_;
};

}  // namespace engine
