#include "console/number_form.h"

#include <charconv>
#include <cmath>

namespace league {
namespace {

// The magnitude of x as significant digits d1..dn and exponent E, magnitude = 0.d1..dn x 10^E,
// rounded half up to at most `precision` digits, trailing zeros dropped. Zero is "0", E = 1.
struct Digits {
  std::string digits;
  int exponent;
};

Digits significantDigits(float x, int precision) {
  double magnitude = std::fabs(static_cast<double>(x));
  if (magnitude == 0.0 || !std::isfinite(magnitude)) return {"0", 1};
  // Every float is exact in a double, and 120 digits after the point hold every float's
  // exact decimal expansion, so the digits below are exact, not already rounded.
  char buffer[160];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 120);
  std::string_view text(buffer, result.ptr - buffer);
  auto e = text.find('e');
  std::string all;
  for (char c : text.substr(0, e))
    if (c != '.') all += c;
  int exponent = 0;
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
  exponent += 1;  // d1.d2... x 10^k is 0.d1d2... x 10^(k+1)

  std::string kept = all.substr(0, precision);
  if (all[precision] >= '5') {
    int i = precision - 1;
    while (i >= 0 && kept[i] == '9') kept[i--] = '0';
    if (i < 0) {
      kept.insert(kept.begin(), '1');
      kept.pop_back();
      ++exponent;
    } else {
      ++kept[i];
    }
  }
  while (kept.size() > 1 && kept.back() == '0') kept.pop_back();
  return {kept, exponent};
}

// Lays the digits out as a whole number, a decimal fraction without a leading zero, or in
// exponent form once the number needs more than `precision` digit places.
std::string body(const Digits& d, int precision) {
  const int n = static_cast<int>(d.digits.size());
  const int e = d.exponent;
  if (e >= n && e <= precision) return d.digits + std::string(e - n, '0');
  if (e > 0 && e < n) return d.digits.substr(0, e) + "." + d.digits.substr(e);
  if (e <= 0 && n - e <= precision) return "." + std::string(-e, '0') + d.digits;
  std::string out(1, d.digits[0]);
  if (n > 1) out += "." + d.digits.substr(1);
  out += e - 1 < 0 ? "E-" : "E+";
  out += std::to_string(std::abs(e - 1));
  return out;
}

}  // namespace

std::string displayNumber(float x) {
  return (x < 0 ? "-" : " ") + body(significantDigits(x, 7), 7) + " ";
}

std::string fileNumber(float x) {
  return (x < 0 ? "-" : "") + body(significantDigits(x, 16), 16);
}

}  // namespace league
