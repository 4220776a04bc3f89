#include "console/line_template.h"

#include <cmath>
#include <cstdio>

#include "console/league_error.h"

namespace league {

struct LineTemplate::Field {
  enum class Kind { kDigits, kFirstCharacter, kText } kind;
  int width;  // digit positions (commas included) or text positions
  bool grouped = false;
  bool trailingSign = false;
};

namespace {

constexpr char kDigit = '#';
constexpr char kGroup = ',';
constexpr char kTrailingSign = '-';
constexpr char kFirstCharacter = '!';
constexpr char kTextEdge = '\\';
constexpr char kOverflowMark = '%';

// The length of a text field starting at i: a backslash, blanks, a backslash. 0 when the
// characters at i do not form one.
std::size_t textFieldLength(std::string_view t, std::size_t i) {
  if (t[i] != kTextEdge || i + 1 >= t.size()) return 0;
  std::size_t j = i + 1;
  while (j < t.size() && t[j] == ' ') ++j;
  return j < t.size() && t[j] == kTextEdge ? j - i + 1 : 0;
}

// A backslash opens a text field when a blank or a second backslash follows it, whether or
// not the field is closed further on.
bool fieldStartsAt(std::string_view t, std::size_t i) {
  if (t[i] == kDigit || t[i] == kFirstCharacter) return true;
  return t[i] == kTextEdge && i + 1 < t.size() && (t[i + 1] == ' ' || t[i + 1] == kTextEdge);
}

// The whole number nearest the magnitude, halves away from zero, in decimal digits.
std::string wholeDigits(float x) {
  double rounded = std::floor(std::fabs(static_cast<double>(x)) + 0.5);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
  return buffer;
}

std::string groupByThrees(const std::string& digits) {
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += kGroup;
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace

LineTemplate::Field LineTemplate::nextField(std::string& piece) {
  std::string_view t = text_;
  while (position_ < t.size() && !fieldStartsAt(t, position_)) piece += t[position_++];
  if (position_ >= t.size()) {
    position_ = 0;
    throw LeagueError(kErrIllegalFunctionCall);
  }
  const std::size_t start = position_;
  if (t[start] == kFirstCharacter) {
    ++position_;
    return {Field::Kind::kFirstCharacter, 1};
  }
  if (t[start] == kTextEdge) {
    // A text field that is never closed can take no value.
    const std::size_t length = textFieldLength(t, start);
    if (length == 0) throw LeagueError(kErrIllegalFunctionCall);
    position_ += length;
    return {Field::Kind::kText, static_cast<int>(length)};
  }
  Field field{Field::Kind::kDigits, 0};
  for (; position_ < t.size(); ++position_) {
    const bool betweenDigits = t[position_] == kGroup && position_ > start &&
                               t[position_ - 1] == kDigit && position_ + 1 < t.size() &&
                               t[position_ + 1] == kDigit;
    if (betweenDigits) {
      field.grouped = true;
    } else if (t[position_] != kDigit) {
      break;
    }
    ++field.width;
  }
  if (position_ < t.size() && t[position_] == kTrailingSign) {
    field.trailingSign = true;
    ++position_;
  }
  return field;
}

void LineTemplate::finishPiece(std::string& piece) {
  std::string_view t = text_;
  while (position_ < t.size() && !fieldStartsAt(t, position_)) piece += t[position_++];
  if (position_ >= t.size()) position_ = 0;
}

std::string LineTemplate::formatNumber(float x) {
  std::string piece;
  const Field field = nextField(piece);
  if (field.kind != Field::Kind::kDigits) throw LeagueError(kErrIllegalFunctionCall);

  // Below zero is negative even when the magnitude rounds to 0.
  const bool negative = x < 0;
  std::string digits = wholeDigits(x);
  if (field.grouped) digits = groupByThrees(digits);
  if (negative && !field.trailingSign) digits.insert(digits.begin(), '-');

  const std::size_t width = static_cast<std::size_t>(field.width);
  if (digits.size() > width) {
    piece += kOverflowMark;
  } else {
    piece.append(width - digits.size(), ' ');
  }
  piece += digits;
  if (field.trailingSign) piece += negative ? '-' : ' ';
  finishPiece(piece);
  return piece;
}

std::string LineTemplate::formatText(std::string_view s) {
  std::string piece;
  const Field field = nextField(piece);
  if (field.kind == Field::Kind::kDigits) throw LeagueError(kErrIllegalFunctionCall);

  if (field.kind == Field::Kind::kFirstCharacter) {
    piece += s.empty() ? ' ' : s.front();
  } else {
    const std::size_t width = static_cast<std::size_t>(field.width);
    std::string_view cut = s.substr(0, width);
    piece += cut;
    piece.append(width - cut.size(), ' ');
  }
  finishPiece(piece);
  return piece;
}

}  // namespace league
