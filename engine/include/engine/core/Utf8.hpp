#pragma once
// The engine's one UTF-8 codec: text labels decode with it, the game's file reader encodes with it.
// Whatever is not text comes out as U+FFFD, never as an error.
#include <string>
#include <string_view>

namespace engine {

// A byte that does not start a well-formed sequence (a stray continuation byte, a sequence cut short,
// an overlong form, a surrogate, a value past U+10FFFF) decodes to one U+FFFD, and decoding goes on
// at the next byte.
std::u32string DecodeUtf8(std::string_view text);

// Appends one code point; a surrogate or a value past U+10FFFF is written as U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace engine
