// Texts from outside (a cell of a file, a name in a box score) as a message shows them: at
// most 40 bytes of the text, cut before a character rather than inside one, and every control
// byte written as \xNN, so that a huge or hostile text is never repeated whole, or raw on the
// terminal, by a message about it.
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

}  // namespace league
