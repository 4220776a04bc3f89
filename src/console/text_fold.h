// Accented letters folded to the plain letters they are written with: É to E, ñ to n, ß to
// ss, Œ to OE. Names from box scores are matched, and typed answers stored, in the plain
// letters the league's files hold.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace league {

// The plain letters of one code point of Latin-1 (U+00C0 to U+00FF) or Latin Extended-A
// (U+0100 to U+017F) that is a letter; nothing for any other code point.
std::optional<std::string_view> foldedLetter(char32_t codePoint);

// The code point of a two-byte UTF-8 sequence, lead and continuation byte; nothing when the
// two bytes are not one.
std::optional<char32_t> twoByteCodePoint(unsigned char lead, unsigned char continuation);

// UTF-8 text with every foldable letter folded; any other character is kept as it is.
std::string foldedText(std::string_view utf8);

}  // namespace league
