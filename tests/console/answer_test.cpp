/*
 * Checks how a typed line becomes a number or a text. Two tables pair typed lines with expected
 * results, and a long sweep compares numberFromAnswer with std::from_chars bit by bit. Neither
 * reader reports bad input: a line with no usable number gives 0, and text after the number is
 * dropped.
 */
#include "console/answer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <string>

namespace league {
namespace {

struct NumberAnswer {
  const char* typed;
  float value;
};

class NumberAnswers : public ::testing::TestWithParam<NumberAnswer> {};

TEST_P(NumberAnswers, ReadTheLeadingNumber) {
  // The comparison is exact, so an expected value such as 0.1f must be the nearest float and not
  // merely close.
  EXPECT_EQ(numberFromAnswer(GetParam().typed), GetParam().value) << GetParam().typed;
}

// Reading stops at the first character that does not fit: "&19" is octal, takes the 1 and stops at
// the 9, while "&17" gives 8 + 7 = 15. An exponent without digits is dropped, so "12E+" is 12.
INSTANTIATE_TEST_SUITE_P(
    Answers, NumberAnswers,
    ::testing::Values(NumberAnswer{"", 0}, NumberAnswer{"ABC", 0}, NumberAnswer{"12AB", 12},
                      NumberAnswer{"1,000", 1}, NumberAnswer{"1 2", 1}, NumberAnswer{"  \t\n7", 7},
                      NumberAnswer{"+5", 5}, NumberAnswer{"-5", -5}, NumberAnswer{"2.5", 2.5f},
                      NumberAnswer{".5", 0.5f}, NumberAnswer{"-.25", -0.25f},
                      NumberAnswer{"1.2.3", 1.2f}, NumberAnswer{".", 0}, NumberAnswer{"-", 0},
                      NumberAnswer{"+-5", 0}, NumberAnswer{"1E3", 1000}, NumberAnswer{"1e3", 1000},
                      NumberAnswer{"1D3", 1000}, NumberAnswer{"1d-2", 0.01f},
                      NumberAnswer{"25E+1", 250}, NumberAnswer{"12E", 12}, NumberAnswer{"12E+", 12},
                      NumberAnswer{"007", 7}, NumberAnswer{"7.0", 7}, NumberAnswer{"&H1F", 31},
                      NumberAnswer{"&hff", 255}, NumberAnswer{"&B101", 5}, NumberAnswer{"&17", 15},
                      NumberAnswer{"&19", 1}, NumberAnswer{"&HZ", 0}, NumberAnswer{"&", 0},
                      NumberAnswer{" &H10", 16}, NumberAnswer{"0.1", 0.1f},
                      // Beyond the float range: the largest float, out of every range.
                      NumberAnswer{"1E39", FLT_MAX}, NumberAnswer{"-1E39", -FLT_MAX},
                      NumberAnswer{"1E400", FLT_MAX},
                      NumberAnswer{"99999999999999999999999999999999999999999", FLT_MAX},
                      NumberAnswer{"1E-400", 0},
                      NumberAnswer{"&HFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", FLT_MAX}));

struct TextAnswer {
  const char* typed;
  const char* text;
};

class TextAnswers : public ::testing::TestWithParam<TextAnswer> {};

TEST_P(TextAnswers, FollowTheQuoteAndCommaRules) {
  EXPECT_EQ(textFromAnswer(GetParam().typed), GetParam().text) << GetParam().typed;
}

// Blanks in front are skipped but those behind are kept. A quote matters only as the first
// character after the blanks: there it protects commas up to the closing quote, while in O"BRIEN
// it is ordinary text.
INSTANTIATE_TEST_SUITE_P(Answers, TextAnswers,
                         ::testing::Values(TextAnswer{"", ""}, TextAnswer{"SMITH", "SMITH"},
                                           TextAnswer{"  SMITH, JOHN", "SMITH"},
                                           TextAnswer{"\"SMITH, JOHN\"", "SMITH, JOHN"},
                                           TextAnswer{"  \"SMITH, JOHN\" AND MORE", "SMITH, JOHN"},
                                           TextAnswer{"\"UNCLOSED, TEXT ", "UNCLOSED, TEXT "},
                                           TextAnswer{"TRAILING  ", "TRAILING  "},
                                           TextAnswer{",X", ""}, TextAnswer{"O\"BRIEN", "O\"BRIEN"},
                                           TextAnswer{"\t\nY", "Y"}));

// The short way for whole numbers of up to seven digits gives the very float the full parse
// gives, sign (and the sign of zero) included, with leading zeros and text behind.
TEST(NumberAnswers, WholeNumbersReadAsTheFullParseReadsThem) {
#if defined(__SANITIZE_ADDRESS__)
  // A sanitized run is much slower, so it samples one number in 101.
  const int stride = 101;
#else
  const int stride = 1;
#endif
  auto parsed = [](const std::string& digits) {
    float value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
  };
  for (int n = 0; n < 10000000; n += stride) {
    const std::string digits = std::to_string(n);
    const float want = parsed(digits);
    // Comparing bits rather than values tells -0.0 from 0.0, which == treats as equal.
    ASSERT_EQ(std::bit_cast<std::uint32_t>(numberFromAnswer(digits)),
              std::bit_cast<std::uint32_t>(want))
        << digits;
    if (n % 997 == 0) {
      for (const std::string& typed : {"-" + digits, "+" + digits + "X", "  0" + digits + ",5"}) {
        // from_chars takes a minus but neither a plus nor leading blanks, so the other two forms
        // are compared with the bare digits.
        const float full = parsed(typed[0] == '-' ? typed : digits);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(numberFromAnswer(typed)),
                  std::bit_cast<std::uint32_t>(full))
            << typed;
      }
    }
  }
  EXPECT_EQ(std::bit_cast<std::uint32_t>(numberFromAnswer("-0")),
            std::bit_cast<std::uint32_t>(-0.0f));
  // Eight digits lie beyond the short way. 12345678 is below 2^24 and so exact.
  EXPECT_EQ(numberFromAnswer("12345678"), 12345678.0f);
  // 16777217 is 2^24 + 1, which a float cannot hold; the tie goes to the even neighbour 16777216.
  // The eight leading zeros must not change that.
  EXPECT_EQ(numberFromAnswer("0000000016777217"), 16777216.0f);
}

}  // namespace
}  // namespace league
