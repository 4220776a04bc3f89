/*
 * Folds accented letters by table lookup. foldedText walks the bytes and offers each pair that may
 * be a character to twoByteCodePoint, then the code point to foldedLetter; a byte that either
 * turns down is copied as it stands.
 */
#include "console/text_fold.h"

#include <array>

namespace league {
namespace {

// U+00C0 to U+00FF, one entry each; "" for the two signs among them (× and ÷).
constexpr std::array<std::string_view, 64> kLatin1 = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I",  "I",
    "D", "N", "O", "O", "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "TH", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y"};

// U+0100 to U+017F, one letter each; the four ligatures among them are taken first.
constexpr std::string_view kExtendedA =
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi??JjKkkLlLlLlLlLlNnNnNnnNnOoOoOo??RrRrRrSsSs"
    "SsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
// foldedLetter indexes by c - 0x100, so one letter too few would shift all those after it.
static_assert(kExtendedA.size() == 128);

}  // namespace

std::optional<std::string_view> foldedLetter(char32_t c) {
  if (c >= 0xC0 && c <= 0xFF) {
    std::string_view s = kLatin1[c - 0xC0];
    if (s.empty()) return std::nullopt;
    return s;
  }
  if (c >= 0x100 && c <= 0x17F) {
    // These give two letters, which a one-letter table cannot hold; the '?' entries only keep
    // their places.
    switch (c) {
      case 0x132:
        return "IJ";
      case 0x133:
        return "ij";
      case 0x152:
        return "OE";
      case 0x153:
        return "oe";
      default:
        return kExtendedA.substr(c - 0x100, 1);
    }
  }
  return std::nullopt;
}

std::optional<char32_t> twoByteCodePoint(unsigned char lead, unsigned char continuation) {
  // Leads 0xC0 and 0xC1 would be overlong forms of ASCII; above 0xDF a longer sequence starts.
  if (lead < 0xC2 || lead > 0xDF || (continuation & 0xC0) != 0x80) return std::nullopt;
  // É is C3 89: 3 << 6 gives 0xC0, and with 9 that is 0xC9.
  return static_cast<char32_t>(((lead & 0x1F) << 6) | (continuation & 0x3F));
}

std::string foldedText(std::string_view utf8) {
  std::string out;
  // Enough for the whole result: two bytes fold to at most two letters.
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b >= 0x80 && i + 1 < utf8.size()) {
      if (auto cp = twoByteCodePoint(b, static_cast<unsigned char>(utf8[i + 1]))) {
        if (auto letters = foldedLetter(*cp)) {
          out += *letters;
          ++i;
          continue;
        }
      }
    }
    // The second byte of a pair left unfolded is copied on the next pass, as a continuation byte
    // cannot pass for a lead.
    out += utf8[i];
  }
  return out;
}

}  // namespace league
