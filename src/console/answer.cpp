/*
 * Turns a typed answer or a file field into a float or a text, giving 0 instead of an error when
 * no number can be read. Both conversions skip leading blanks first. A number opening with & is
 * read digit by digit in its base; any other is copied into a normalised string up to the first
 * character that does not fit. Short whole numbers are taken from a running total, the rest are
 * parsed from that string.
 */
#include "console/answer.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace league {
namespace {

bool isLeadingSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view skipLeading(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && isLeadingSpace(s[i])) ++i;
  return s.substr(i);
}

float clampToFloat(double value) {
  // The limits are tested first because casting a double outside the float range is undefined.
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(value);
}

int digitValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // Larger than every base used here, so a character that is no digit ends the loop in
  // radixNumber.
  return 99;
}

// &H1F, &B101, &17: a whole number in base 16, 2 or 8.
float radixNumber(std::string_view s) {
  int base = 8;
  if (!s.empty() && (s[0] == 'H' || s[0] == 'h')) {
    base = 16;
    s.remove_prefix(1);
  } else if (!s.empty() && (s[0] == 'B' || s[0] == 'b')) {
    base = 2;
    s.remove_prefix(1);
  }
  double value = 0;
  for (char c : s) {
    int d = digitValue(c);
    // &H1F gives 1 * 16 + 15 = 31, while &19 stops at the 9 and gives 1.
    if (d >= base) break;
    value = value * base + d;
  }
  return clampToFloat(value);
}

}  // namespace

float numberFromAnswer(std::string_view answer) {
  std::string_view s = skipLeading(answer);
  if (!s.empty() && s[0] == '&') return radixNumber(s.substr(1));

  // Gather the leading number in a form from_chars reads: [-]digits[.digits][e[-]digits].
  std::string number;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') number += '-';
    ++i;
  }
  bool anyDigit = false;
  bool point = false;
  int digits = 0;
  std::int32_t whole = 0;
  for (; i < s.size(); ++i) {
    if (isDigit(s[i])) {
      number += s[i];
      anyDigit = true;
      // Adding no more than 7 digits keeps the total within 32 bits; longer numbers are parsed
      // from the string.
      if (++digits <= 7) whole = whole * 10 + (s[i] - '0');
    } else if (s[i] == '.' && !point) {
      number += '.';
      point = true;
    } else {
      break;
    }
  }
  if (!anyDigit) return 0.0f;
  bool exponentRead = false;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    // Built apart from the number, so that an exponent without digits is dropped whole: 12E+ gives
    // 12.
    std::string exponent = "e";
    std::size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
      if (s[j] == '-') exponent += '-';
      ++j;
    }
    bool exponentDigit = false;
    for (; j < s.size() && isDigit(s[j]); ++j) {
      exponent += s[j];
      exponentDigit = true;
    }
    if (exponentDigit) {
      number += exponent;
      exponentRead = true;
    }
  }
  // A whole number of at most 7 digits is exact in a float: no need to parse it.
  if (!point && !exponentRead && digits <= 7) {
    const float value = static_cast<float>(whole);
    return number[0] == '-' ? -value : value;
  }

  float value = 0.0f;
  if (std::from_chars(number.data(), number.data() + number.size(), value).ec ==
      std::errc::result_out_of_range) {
    // Beyond the float range: the largest float of its sign when too large, 0 when too small.
    double wide = 0;
    auto result = std::from_chars(number.data(), number.data() + number.size(), wide);
    // 1e39 fits a double and exceeds 1, so it is huge; 1e400 overflows even that, and the missing
    // "e-" decides.
    bool huge = result.ec == std::errc::result_out_of_range ? number.find("e-") == std::string::npos
                                                            : std::fabs(wide) > 1;
    if (!huge) return 0.0f;
    return number[0] == '-' ? -FLT_MAX : FLT_MAX;
  }
  return value;
}

std::string textFromAnswer(std::string_view answer) {
  std::string_view s = skipLeading(answer);
  if (!s.empty() && s[0] == '"') {
    s.remove_prefix(1);
    // Without a closing quote, find returns npos and substr keeps the whole rest.
    return std::string(s.substr(0, s.find('"')));
  }
  return std::string(s.substr(0, s.find(',')));
}

}  // namespace league
