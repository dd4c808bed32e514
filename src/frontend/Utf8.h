#pragma once
// UTF-8 text as characters: a byte that starts no valid sequence, a sequence cut short, an
// overlong form or a surrogate each reads as one U+FFFD.
#include <string>
#include <string_view>

namespace qb {

inline constexpr char32_t kReplacement = 0xFFFD;

std::u32string decodeUtf8(std::string_view text);
void appendUtf8(std::string& out, char32_t c);

} // namespace qb
