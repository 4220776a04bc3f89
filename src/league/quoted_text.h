// Texts from outside (a cell of a file, a name in a box score, a text read from the journal)
// as a message shows them: every control byte, and the backslash itself, written as \xNN, so
// that a hostile text never reaches the terminal raw; in quotedText and shownText, at most 40
// bytes of it, cut before a character rather than inside one, so that a huge text is never
// repeated whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace league {

inline constexpr std::size_t kLongestQuote = 40;

// The text in double quotes: "ABC", or "ABCD..." (15728640 bytes, cut short).
std::string quotedText(std::string_view text);

// The same without the quotes: ABC, or ABCD... (15728640 bytes, cut short).
std::string shownText(std::string_view text);

// The whole text, escaped.
std::string escapedText(std::string_view text);

}  // namespace league
