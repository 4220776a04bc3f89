/*
 * Tells a box score's format from its opening bytes and checks that a whole file is of acceptable
 * size and valid UTF-8. Detection does not fail: whatever matches no other format is called CSV,
 * so a wrong guess is left for the reader to find. The byte check throws BoxScoreError instead,
 * with the line of the bad byte. The functions share no state and do not call one another.
 */
#include "boxscores/box_lines.h"

namespace league {

std::string_view formatName(BoxFormat format) {
  switch (format) {
    case BoxFormat::kCsv:
      return "csv";
    case BoxFormat::kRetrosheet:
      return "retrosheet";
    case BoxFormat::kRetrosheetRoster:
      return "retrosheet roster";
    case BoxFormat::kStatsApi:
      return "statsapi";
  }
  return "csv";
}

BoxFormat detectFormat(std::string_view bytes) {
  // A byte order mark would hide the brace or "id," looked for below.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::size_t i = 0;
  while (i < bytes.size() &&
         (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
    ++i;
  if (i < bytes.size() && (bytes[i] == '{' || bytes[i] == '[')) return BoxFormat::kStatsApi;
  if (bytes.substr(i).starts_with("id,")) return BoxFormat::kRetrosheet;
  // A roster's first line: id,last,first,bats,throws,club,position, the id eight characters.
  std::string_view first = bytes.substr(i, bytes.find('\n', i) - i);
  if (first.ends_with('\r')) first.remove_suffix(1);
  std::size_t commas = 0;
  for (char c : first) commas += c == ',';
  // With six commas and the first at index 8, "abcde001,Last,First,R,R,XYZ,P" is a roster; a quote
  // anywhere in the line makes it CSV.
  if (commas == 6 && first.find(',') == 8 && first.find('"') == std::string_view::npos)
    return BoxFormat::kRetrosheetRoster;
  return BoxFormat::kCsv;
}

void checkBoxScoreBytes(std::string_view bytes) {
  if (bytes.size() > kMaxBoxScoreBytes)
    throw BoxScoreError(0, "the file is larger than " + std::to_string(kMaxBoxScoreBytes >> 20) +
                               " MB: no box score is that long");
  int line = 1;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == '\n') ++line;
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    char32_t cp = 0;
    // Continuation bytes, C0, C1 and anything above F4 match no branch, so length stays 0 and the
    // byte is refused.
    if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
      cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
      cp = b & 0x07;
    }
    // A sequence cut off by the end of the file fails here, before its missing bytes are read.
    bool valid = length != 0 && i + length <= bytes.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto c = static_cast<unsigned char>(bytes[i + k]);
      valid = (c & 0xC0) == 0x80;
      // Each continuation byte adds six bits: C3 A9 gives 3 << 6 | 0x29 = 0xE9.
      cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8 either.
    if (valid)
      valid = !(length == 3 && cp < 0x800) && !(length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) &&
              !(cp >= 0xD800 && cp <= 0xDFFF);
    if (!valid) throw BoxScoreError(line, "the file is not UTF-8 text (a byte that is not)");
    i += length;
  }
}

}  // namespace league
