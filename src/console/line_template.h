// Formatted lines: a template text in which runs of special characters mark fields, filled
// value by value.
//
// Field kinds:
//   "##", "####"   digits, right-aligned; a negative value takes a position for its "-"
//   "###,###-"     digits grouped by threes with commas, the last position for the sign
//   "!"            the first character of a text
//   "\   \"        a text cut or filled with blanks to the width, both backslashes counted
// A backslash followed by a blank or a backslash opens a text field even when no backslash
// closes it; such a field takes no value. Every other character is copied as it stands. A
// number too wide for its field widens the field and is marked by a "%" in front of it.
//
// Each value returns its piece of the line: the literal characters before its field (for the
// first value), the field, and the literal characters up to the next field. After the last
// field the template starts again at its beginning. A value with no field left for it, of
// the wrong kind for its field, or meeting a text field that is never closed, raises error 5.
//
//   LineTemplate t(" ##  \\    \\");
//   t.formatNumber(7);      // "  7  "
//   t.formatText("SMITH");  // "SMITH "
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace league {

class LineTemplate {
 public:
  explicit LineTemplate(std::string_view text) : text_(text) {}

  std::string formatNumber(float x);
  std::string formatText(std::string_view s);
  std::string format(float x) { return formatNumber(x); }
  std::string format(std::string_view s) { return formatText(s); }

  // The index of the next template character to examine.
  std::size_t position() const { return position_; }

 private:
  struct Field;
  // The literal characters before the next field, and the field itself.
  Field nextField(std::string& piece);
  // The literal characters after a field, up to the following field or the end.
  void finishPiece(std::string& piece);

  std::string text_;
  std::size_t position_ = 0;
};

// Formats one line from the start of its template, handing each piece to `send` as soon as
// it is made, one value per field in order.
template <typename Send, typename... Values>
void formatLine(std::string_view templateText, Send&& send, const Values&... values) {
  LineTemplate line(templateText);
  (send(line.format(values)), ...);
}

}  // namespace league
