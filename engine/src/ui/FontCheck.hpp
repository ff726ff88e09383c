#pragma once
// Checks a TrueType file before stb_truetype sees it: stb follows every offset and count in the
// file without bounds checks, so each table, glyph and character map it reads is walked here first.
#include <string>
#include <string_view>

namespace engine::detail {

// False, with `error`, for anything stb could read out of bounds, loop on or overflow with.
// Only TrueType outlines (not CFF) and a single font (not a collection) pass.
bool CheckTrueType(std::string_view bytes, std::string& error);

}  // namespace engine::detail
