/*
 * Writes a float in plain decimal notation. Whole numbers of moderate size are converted directly;
 * the rest go through the file form, from which plainFromFileForm() takes sign and exponent,
 * gathers the digits and sets the decimal point anew.
 */
#include "export/plain_number.h"

#include <charconv>
#include <cmath>

#include "console/number_form.h"

namespace league {

std::string plainFromFileForm(std::string_view text) {
  std::string sign;
  if (!text.empty() && text.front() == '-') {
    sign = "-";
    text.remove_prefix(1);
  }
  int exponent = 0;
  if (auto e = text.find('E'); e != std::string_view::npos) {
    std::string_view power = text.substr(e + 1);
    // from_chars accepts a leading minus but not a plus.
    if (!power.empty() && power.front() == '+') power.remove_prefix(1);
    std::from_chars(power.data(), power.data() + power.size(), exponent);
    text = text.substr(0, e);
  }
  // The digits, and how many of them stand before the decimal point.
  std::string digits;
  // Without a decimal point in the text, the point stands after the last digit.
  int point = static_cast<int>(text.size());
  for (char c : text) {
    if (c == '.')
      point = static_cast<int>(digits.size());
    else
      digits += c;
  }
  // From here point may lie outside the digits, and zeros fill the gap. 1.5E+3 has digits 15 and
  // point 1 + 3 = 4, giving 1500; 1.5E-3 has point -2, giving 0.0015.
  point += exponent;

  std::string whole, fraction;
  if (point <= 0) {
    whole = "0";
    fraction = std::string(static_cast<std::size_t>(-point), '0') + digits;
  } else if (point >= static_cast<int>(digits.size())) {
    whole = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    whole = digits.substr(0, static_cast<std::size_t>(point));
    fraction = digits.substr(static_cast<std::size_t>(point));
  }
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  auto nonZero = whole.find_first_not_of('0');
  whole = nonZero == std::string::npos ? "0" : whole.substr(nonZero);
  // Zero is returned before the sign is added, so there is no "-0".
  if (whole == "0" && fraction.empty()) return "0";
  return sign + whole + (fraction.empty() ? "" : "." + fraction);
}

std::string plainNumber(float x) {
  // A whole number below 10^16 has all its digits in the file form: the common case, quickly.
  if (x == std::trunc(x) && std::fabs(x) < 1e16f) {
    if (x == 0) return "0";
    return std::to_string(static_cast<long long>(x));
  }
  return plainFromFileForm(fileNumber(x));
}

}  // namespace league
