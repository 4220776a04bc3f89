#include "console/number_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "support/cpu_time.h"

namespace league {
namespace {

using league::testing::kSanitized;

struct NumberCase {
  float value;
  const char* display;
  const char* file;
};

class NumberForms : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberForms, WritesBothForms) {
  EXPECT_EQ(displayNumber(GetParam().value), GetParam().display);
  EXPECT_EQ(fileNumber(GetParam().value), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(
    Values, NumberForms,
    ::testing::Values(NumberCase{0.0f, " 0 ", "0"}, NumberCase{-0.0f, " 0 ", "0"},
                      NumberCase{3.0f, " 3 ", "3"}, NumberCase{-3.0f, "-3 ", "-3"},
                      NumberCase{12.0f, " 12 ", "12"}, NumberCase{12.5f, " 12.5 ", "12.5"},
                      NumberCase{2.5f, " 2.5 ", "2.5"}, NumberCase{0.5f, " .5 ", ".5"},
                      NumberCase{-0.25f, "-.25 ", "-.25"},
                      NumberCase{1.0f / 3.0f, " .3333333 ", ".3333333432674408"},
                      NumberCase{0.1f, " .1 ", ".1000000014901161"},
                      NumberCase{1000000.0f, " 1000000 ", "1000000"},
                      NumberCase{9999999.0f, " 9999999 ", "9999999"},
                      NumberCase{10000000.0f, " 1E+7 ", "10000000"},
                      // The eighth digit rounds the seventh half up.
                      NumberCase{12345678.0f, " 1.234568E+7 ", "12345678"},
                      // A tie at the seventh digit rounds up, where printf would round to even.
                      NumberCase{1234568.5f, " 1234569 ", "1234568.5"},
                      NumberCase{1234567.5f, " 1234568 ", "1234567.5"},
                      NumberCase{-1234568.5f, "-1234569 ", "-1234568.5"},
                      NumberCase{99999992.0f, " 9.999999E+7 ", "99999992"},
                      NumberCase{0.00000001f, " 1E-8 ", "9.99999993922529E-9"},
                      NumberCase{0.001f, " .001 ", "1.000000047497451E-3"},
                      NumberCase{1e20f, " 1E+20 ", "1.000000020040877E+20"},
                      NumberCase{FLT_MAX, " 3.402823E+38 ", "3.402823466385289E+38"},
                      NumberCase{-1e-30f, "-1E-30 ", "-1.000000003171077E-30"},
                      NumberCase{123.456f, " 123.456 ", "123.4560012817383"}));

TEST(NumberForms, DisplayFormLengths) {
  EXPECT_EQ(displayNumber(9999999.0f).size(), 9u);
  EXPECT_EQ(displayNumber(12345678.0f).size(), 13u);
}

// The forms worked out the long way: all of the float's exact decimal digits (120 places hold
// every float's expansion), rounded half up by hand. The product's short cuts must agree with
// this for every float.
struct ExactDigits {
  std::string digits;
  int exponent;
};

ExactDigits exactDigits(float x, int precision) {
  double magnitude = std::fabs(static_cast<double>(x));
  if (magnitude == 0.0 || !std::isfinite(magnitude)) return {"0", 1};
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
  exponent += 1;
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

std::string exactBody(const ExactDigits& d, int precision) {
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

std::string exactDisplayNumber(float x) {
  return (x < 0 ? "-" : " ") + exactBody(exactDigits(x, 7), 7) + " ";
}

std::string exactFileNumber(float x) {
  return (x < 0 ? "-" : "") + exactBody(exactDigits(x, 16), 16);
}

// Runs check(i) for i = first, first + stride, ... below end on a few threads; returns the
// first i (in no particular order) whose forms differ, or end when none does.
template <class Check>
std::int64_t firstMismatch(std::int64_t first, std::int64_t end, std::int64_t stride, Check check) {
  const unsigned threads = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
  std::vector<std::int64_t> found(threads, end);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      for (std::int64_t i = first + t * stride; i < end; i += threads * stride) {
        if (!check(i)) {
          found[t] = i;
          return;
        }
      }
    });
  }
  for (std::thread& w : workers) w.join();
  return *std::min_element(found.begin(), found.end());
}

bool sameForms(float x) {
  return displayNumber(x) == exactDisplayNumber(x) && fileNumber(x) == exactFileNumber(x);
}

// Every whole number a float holds below 2^24 in magnitude, both signs (a stride of them
// under the sanitizers, where the long way is slow).
TEST(NumberFormsAgree, ForEveryWholeNumberBelow2To24) {
  constexpr std::int64_t kLimit = 1 << 24;
  const std::int64_t stride = kSanitized ? 97 : 1;
  const std::int64_t bad = firstMismatch(
      -kLimit + 1, kLimit, stride, [](std::int64_t i) { return sameForms(static_cast<float>(i)); });
  ASSERT_EQ(bad, kLimit) << "at " << bad << ": " << displayNumber(static_cast<float>(bad)) << "/"
                         << fileNumber(static_cast<float>(bad)) << " want "
                         << exactDisplayNumber(static_cast<float>(bad)) << "/"
                         << exactFileNumber(static_cast<float>(bad));
}

// Random bit patterns: fractions, huge and tiny numbers, subnormals, infinities and NaNs.
TEST(NumberFormsAgree, ForRandomBitPatterns) {
  const std::int64_t count = kSanitized ? 200000 : 4000000;
  const std::int64_t bad = firstMismatch(0, count, 1, [](std::int64_t i) {
    // SplitMix64 of the draw number: independent draws, the same on every run.
    std::uint64_t z = static_cast<std::uint64_t>(i) * 0x9e3779b97f4a7c15ull + 0x5eedull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    const float x = std::bit_cast<float>(static_cast<std::uint32_t>(z ^ (z >> 31)));
    return sameForms(x);
  });
  ASSERT_EQ(bad, count) << "at draw " << bad;
}

// Every float around the places where the way of finding the digits changes: 2^64, 27 binary
// places, ties at the 7th and 16th digit, the powers of ten, the smallest and largest floats.
TEST(NumberFormsAgree, ForEveryFloatNearTheBoundaries) {
  std::vector<float> centres = {0x1p64f, 0x1p63f,   0x1p-4f,   0x1p-3f, 0x1p-5f, 0x1p24f,
                                0x1p23f, 0x1p-149f, 0x1p-126f, FLT_MAX, 0.5f,    1.0f};
  for (int p = -45; p <= 38; ++p) centres.push_back(std::pow(10.0f, static_cast<float>(p)));
  for (float centre : centres) {
    const auto bits = static_cast<std::int64_t>(std::bit_cast<std::uint32_t>(centre));
    const std::int64_t first = std::max<std::int64_t>(bits - 20000, 0);
    const std::int64_t end = std::min<std::int64_t>(bits + 20000, 0x7f800001);
    const std::int64_t bad = firstMismatch(first, end, kSanitized ? 13 : 1, [](std::int64_t i) {
      const float x = std::bit_cast<float>(static_cast<std::uint32_t>(i));
      return sameForms(x) && sameForms(-x);
    });
    ASSERT_EQ(bad, end) << "near " << centre << " at bits " << bad;
  }
}

}  // namespace
}  // namespace league
