#include "league/quoted_text.h"

#include <gtest/gtest.h>

#include <string>

namespace league::testing {
namespace {

TEST(QuotedText, AtMostFortyBytesEscapedAndCutBeforeACharacter) {
  struct Case {
    std::string text;
    std::string quoted;
    std::string shown;
  };
  const std::string forty(40, 'A');
  const std::string thirtyNine(39, 'A');
  const Case cases[] = {
      {"", "\"\"", ""},
      {"SMITH", "\"SMITH\"", "SMITH"},
      {forty, "\"" + forty + "\"", forty},
      {"A\tB\x1b[2J\x7f", "\"A\\x09B\\x1b[2J\\x7f\"", "A\\x09B\\x1b[2J\\x7f"},
      // A backslash of the text is escaped too, so that what is shown reads back one way.
      {"C:\\x09", "\"C:\\x5cx09\"", "C:\\x5cx09"},
      // 39 letters and an N with a tilde (two bytes): the letter is not split.
      {thirtyNine + "\xC3\x91", "\"" + thirtyNine + "\" (41 bytes, cut short)",
       thirtyNine + "... (41 bytes, cut short)"},
      {std::string(15 << 20, 'X'), "\"" + std::string(40, 'X') + "\" (15728640 bytes, cut short)",
       std::string(40, 'X') + "... (15728640 bytes, cut short)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 50));
    EXPECT_EQ(quotedText(c.text), c.quoted);
    EXPECT_EQ(shownText(c.text), c.shown);
    if (c.text.size() <= kLongestQuote) {
      EXPECT_EQ(escapedText(c.text), c.shown);
    }
  }
}

}  // namespace
}  // namespace league::testing
