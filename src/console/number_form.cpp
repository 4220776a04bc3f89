#include "console/number_form.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace league {
namespace {

// The magnitude of x as significant digits d1..dn and exponent E, magnitude = 0.d1..dn x 10^E,
// rounded half up to at most `precision` digits, trailing zeros dropped. Zero is "0", E = 1.
struct Digits {
  char digits[40];
  int count;
  int exponent;
};

// 5^k for k = 0 to 27, the largest power of five below 2^64.
constexpr std::uint64_t kPowersOfFive[28] = {1ull,
                                             5ull,
                                             25ull,
                                             125ull,
                                             625ull,
                                             3125ull,
                                             15625ull,
                                             78125ull,
                                             390625ull,
                                             1953125ull,
                                             9765625ull,
                                             48828125ull,
                                             244140625ull,
                                             1220703125ull,
                                             6103515625ull,
                                             30517578125ull,
                                             152587890625ull,
                                             762939453125ull,
                                             3814697265625ull,
                                             19073486328125ull,
                                             95367431640625ull,
                                             476837158203125ull,
                                             2384185791015625ull,
                                             11920928955078125ull,
                                             59604644775390625ull,
                                             298023223876953125ull,
                                             1490116119384765625ull,
                                             7450580596923828125ull};
// Wide enough for m x 5^27.
__extension__ typedef unsigned __int128 Wide;

constexpr int kMaxExactFractionBits = 27;
constexpr std::uint64_t kTenTo19 = 10000000000000000000ull;

// Rounds the exact digits held in d half up to `precision` digits and drops trailing zeros.
void roundExact(Digits& d, int precision) {
  if (d.count > precision) {
    const bool up = d.digits[precision] >= '5';
    d.count = precision;
    if (up) {
      int i = precision - 1;
      while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
      if (i < 0) {
        // 99..9 rounded up: 100..0, one place further left.
        d.digits[0] = '1';
        ++d.exponent;
      } else {
        ++d.digits[i];
      }
    }
  }
  while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
}

// The exact digits of n x 10^-k.
void fromInteger(Wide n, int k, Digits& d) {
  char* end;
  if (n <= UINT64_MAX) {
    end = std::to_chars(d.digits, d.digits + sizeof d.digits, static_cast<std::uint64_t>(n)).ptr;
  } else {
    const auto high = static_cast<std::uint64_t>(n / kTenTo19);
    const auto low = static_cast<std::uint64_t>(n % kTenTo19);
    end = std::to_chars(d.digits, d.digits + sizeof d.digits, high).ptr;
    char lowDigits[20];
    char* lowEnd = std::to_chars(lowDigits, lowDigits + sizeof lowDigits, low).ptr;
    const int lowCount = static_cast<int>(lowEnd - lowDigits);
    std::memset(end, '0', 19 - lowCount);
    std::memcpy(end + 19 - lowCount, lowDigits, lowCount);
    end += 19;
  }
  d.count = static_cast<int>(end - d.digits);
  d.exponent = d.count - k;
}

// Every float is m x 2^e with a whole m below 2^24. When that value is a whole number below
// 2^64, or has at most 27 binary places (m x 5^k x 10^-k, below 2^91), its exact decimal digits
// come from integer arithmetic and are rounded half up here. Every other float has more than 17
// significant decimal digits with no tie at 7 or 16 digits possible (a tie needs exactly one
// digit more than the precision, the last a 5), so the correctly rounded digits of to_chars
// are the half-up ones.
Digits significantDigits(float x, int precision) {
  Digits d{};
  const float magnitude = std::fabs(x);
  if (magnitude == 0.0f || !std::isfinite(magnitude)) {
    d.digits[0] = '0';
    d.count = 1;
    d.exponent = 1;
    return d;
  }
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(magnitude);
  const int biased = static_cast<int>(bits >> 23);
  std::uint32_t m = bits & 0x7fffffu;
  int e;
  if (biased == 0) {
    e = -149;
  } else {
    m |= 0x800000u;
    e = biased - 150;
  }
  const int zeros = std::countr_zero(m);
  m >>= zeros;
  e += zeros;

  if (e >= 0 && e + std::bit_width(m) <= 64) {
    fromInteger(static_cast<std::uint64_t>(m) << e, 0, d);
  } else if (e < 0 && -e <= kMaxExactFractionBits) {
    fromInteger(static_cast<Wide>(m) * kPowersOfFive[-e], -e, d);
  } else {
    char text[40];
    const char* end = std::to_chars(text, text + sizeof text, static_cast<double>(magnitude),
                                    std::chars_format::scientific, precision - 1)
                          .ptr;
    const char* p = text;
    int n = 0;
    for (; *p != 'e'; ++p)
      if (*p != '.') d.digits[n++] = *p;
    int exponent = 0;
    ++p;
    if (*p == '+') ++p;
    std::from_chars(p, end, exponent);
    d.count = n;
    d.exponent = exponent + 1;  // d1.d2... x 10^k is 0.d1d2... x 10^(k+1)
  }
  roundExact(d, precision);
  return d;
}

// Lays the digits out as a whole number, a decimal fraction without a leading zero, or in
// exponent form once the number needs more than `precision` digit places. Returns the end.
char* body(const Digits& d, int precision, char* out) {
  const int n = d.count;
  const int e = d.exponent;
  if (e >= n && e <= precision) {
    std::memcpy(out, d.digits, n);
    out += n;
    std::memset(out, '0', e - n);
    return out + (e - n);
  }
  if (e > 0 && e < n) {
    std::memcpy(out, d.digits, e);
    out += e;
    *out++ = '.';
    std::memcpy(out, d.digits + e, n - e);
    return out + (n - e);
  }
  if (e <= 0 && n - e <= precision) {
    *out++ = '.';
    std::memset(out, '0', -e);
    out += -e;
    std::memcpy(out, d.digits, n);
    return out + n;
  }
  *out++ = d.digits[0];
  if (n > 1) {
    *out++ = '.';
    std::memcpy(out, d.digits + 1, n - 1);
    out += n - 1;
  }
  *out++ = 'E';
  *out++ = e - 1 < 0 ? '-' : '+';
  return std::to_chars(out, out + 4, std::abs(e - 1)).ptr;
}

// A whole number below 10^limitDigits in magnitude, with its sign place, as plain digits; the
// end of the text, or nullptr for any other number.
char* wholeNumber(float x, float limit, char* out) {
  const float magnitude = std::fabs(x);
  if (!(magnitude < limit)) return nullptr;
  const auto whole = static_cast<std::int32_t>(magnitude);
  if (static_cast<float>(whole) != magnitude) return nullptr;
  return std::to_chars(out, out + 12, whole).ptr;
}

}  // namespace

std::string displayNumber(float x) {
  char text[32];
  char* out = text;
  *out++ = x < 0 ? '-' : ' ';
  // Up to 7 digits a whole number is its digits; from 8 digits it takes the exponent form.
  if (char* end = wholeNumber(x, 10000000.0f, out)) {
    out = end;
  } else {
    out = body(significantDigits(x, 7), 7, out);
  }
  *out++ = ' ';
  return std::string(text, out);
}

std::string fileNumber(float x) {
  char text[40];
  char* out = text;
  if (x < 0) *out++ = '-';
  // Every whole number a float holds exactly below 2^24 has at most 8 digits.
  if (char* end = wholeNumber(x, 16777216.0f, out)) {
    out = end;
  } else {
    out = body(significantDigits(x, 16), 16, out);
  }
  return std::string(text, out);
}

}  // namespace league
