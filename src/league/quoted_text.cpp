/*
 * Makes text fit to show in messages. quotedText and shownText cut first and escape afterwards, so
 * the 40-byte limit counts bytes of the source, and the escaped part can grow to 160 characters.
 */
#include "league/quoted_text.h"

namespace league {
namespace {

// The text's first bytes, escaped; `cut` says whether any were left out.
std::string escapedStart(std::string_view text, bool& cut) {
  std::string_view shown = text;
  cut = shown.size() > kLongestQuote;
  if (cut) {
    // text[end] is the first byte left out. While it is a UTF-8 continuation byte (10xxxxxx) the
    // cut moves back: a two-byte character at offsets 39 and 40 is dropped whole, and 39 bytes
    // stay.
    std::size_t end = kLongestQuote;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    shown = text.substr(0, end);
  }
  return escapedText(shown);
}

std::string cutShortNote(std::string_view text) {
  return " (" + std::to_string(text.size()) + " bytes, cut short)";
}

}  // namespace

std::string escapedText(std::string_view text) {
  std::string out;
  // Unsigned, so that bytes from 0x80 up do not count as negative and fall under the 0x20 test;
  // they pass unchanged.
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f || c == '\\') {
      static const char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string quotedText(std::string_view text) {
  bool cut = false;
  std::string out = "\"" + escapedStart(text, cut) + "\"";
  if (cut) out += cutShortNote(text);
  return out;
}

std::string shownText(std::string_view text) {
  bool cut = false;
  std::string out = escapedStart(text, cut);
  if (cut) out += "..." + cutShortNote(text);
  return out;
}

}  // namespace league
