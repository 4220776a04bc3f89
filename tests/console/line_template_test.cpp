#include "console/line_template.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "console/league_error.h"

namespace league {
namespace {

using Value = std::variant<float, std::string>;

std::string formatValue(LineTemplate& t, const Value& v) {
  return std::visit([&t](const auto& x) { return t.format(x); }, v);
}

struct FieldCase {
  std::string field;
  Value value;
  std::string expected;
};

void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << '"' << c.field << "\" with ";
  std::visit([os](const auto& x) { *os << x; }, c.value);
}

// One field on its own: the piece is exactly the formatted field.
class OneField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(OneField, FormatsItsValue) {
  const FieldCase& c = GetParam();
  LineTemplate t(c.field);
  EXPECT_EQ(formatValue(t, c.value), c.expected);
  EXPECT_EQ(t.position(), 0u) << "the end of the template sends it back to its start";
}

const std::string k18(18, ' ');
const std::string k19(19, ' ');
const std::string kTextField18 = "\\" + std::string(16, ' ') + "\\";
const std::string kTextField19 = "\\" + std::string(17, ' ') + "\\";

INSTANTIATE_TEST_SUITE_P(
    Fields, OneField,
    ::testing::Values(
        // Digits, right-aligned, halves away from zero.
        FieldCase{"##", 7.0f, " 7"}, FieldCase{"##", 20.0f, "20"}, FieldCase{"##", -5.0f, "-5"},
        FieldCase{"####", 0.0f, "   0"}, FieldCase{"###", 2.5f, "  3"},
        FieldCase{"###", -2.5f, " -3"}, FieldCase{"###", 0.5f, "  1"},
        FieldCase{"###", 0.4f, "  0"}, FieldCase{"###", 2.4999998f, "  2"},
        // Below zero stays negative when it rounds to 0; zero itself is not negative.
        FieldCase{"##", -0.4f, "-0"}, FieldCase{"##", -0.0f, " 0"},
        // Too wide: the field grows to fit and a "%" goes in front.
        FieldCase{"##", 123.0f, "%123"}, FieldCase{"##", -12.0f, "%-12"},
        FieldCase{"####", 99999.0f, "%99999"},
        // Grouped, with the sign in the last position.
        FieldCase{"###,###-", 1234.0f, "  1,234 "}, FieldCase{"###,###-", -1234.0f, "  1,234-"},
        FieldCase{"###,###-", 0.0f, "      0 "}, FieldCase{"###,###-", 999.0f, "    999 "},
        FieldCase{"###,###-", 100000.0f, "100,000 "},
        FieldCase{"###,###-", 1000000.0f, "%1,000,000 "},
        FieldCase{"###,###-", -1000000.0f, "%1,000,000-"}, FieldCase{"###,###-", -0.4f, "      0-"},
        // A trailing minus without a comma, and a comma without a trailing minus.
        FieldCase{"###-", -12.0f, " 12-"}, FieldCase{"#,###", 1234.0f, "1,234"},
        FieldCase{"#,###", -123.0f, " -123"}, FieldCase{"#,###", -1234.0f, "%-1,234"},
        // Texts.
        FieldCase{"!", std::string("PITCHING STAFF"), "P"}, FieldCase{"!", std::string(""), " "},
        FieldCase{kTextField19, std::string("KANSAS CITY ROYALS"), "KANSAS CITY ROYALS "},
        FieldCase{kTextField18, std::string("ABCDEFGHIJKLMNOPQRSTUVWXY"), "ABCDEFGHIJKLMNOPQR"},
        FieldCase{kTextField18, std::string(""), k18},
        FieldCase{"\\\\", std::string("JONES"), "JO"}));

TEST(LineTemplate, LiteralsGoWithTheFirstValueAndAfterEachField) {
  const std::string ownerTotal =
      " ##  " + kTextField19 + " \\" + std::string(18, ' ') + "\\ ###,###-";
  LineTemplate t(ownerTotal);
  EXPECT_EQ(t.formatNumber(12), " 12  ");
  EXPECT_EQ(t.position(), 5u) << "at the text field";
  EXPECT_EQ(t.formatText("SMITH"), "SMITH" + std::string(14, ' ') + " ");
  EXPECT_EQ(t.formatText("SLUGGERS"), "SLUGGERS" + std::string(12, ' ') + " ");
  EXPECT_EQ(t.formatNumber(-15), "     15-") << "nothing follows the last field";
  EXPECT_EQ(t.position(), 0u);
  // A further value starts again at the template's beginning.
  EXPECT_EQ(t.formatNumber(3), "  3  ");
}

TEST(LineTemplate, AnOverflowMovesTheRestOfTheLineRight) {
  std::string line;
  formatLine(
      "## ## #", [&line](const std::string& piece) { line += piece; }, 123.0f, 4.0f, 5.0f);
  EXPECT_EQ(line, "%123  4 5");
}

TEST(LineTemplate, ASignOrCommaOutsideADigitFieldIsLiteral) {
  LineTemplate t("-#, ,#-x");
  EXPECT_EQ(t.formatNumber(1), "-1, ,");
  EXPECT_EQ(t.formatNumber(-2), "2-x");
}

// A backslash with a blank or a backslash behind it opens a field, closed or not: the literal
// characters after a field stop there, and an unclosed field takes no value.
TEST(LineTemplate, ABackslashAndABlankOpenATextField) {
  LineTemplate t("## x\\ y");
  EXPECT_EQ(t.formatNumber(5), " 5 x");
  EXPECT_EQ(t.position(), 4u) << "at the backslash";
  try {
    t.formatText("AB");
    ADD_FAILURE() << "the field is never closed";
  } catch (const LeagueError& e) {
    EXPECT_EQ(e.number, kErrIllegalFunctionCall);
  }
  LineTemplate other("## \\x \\");
  EXPECT_EQ(other.formatNumber(5), " 5 \\x \\")
      << "a backslash before another character is literal";
  EXPECT_EQ(other.position(), 0u);
}

TEST(LineTemplate, NoFieldLeftForTheValueIsError5) {
  for (const char* text : {"", "   ", "ABC", "\\x "}) {
    LineTemplate t(text);
    try {
      t.formatNumber(1);
      ADD_FAILURE() << "'" << text << "' has no field";
    } catch (const LeagueError& e) {
      EXPECT_EQ(e.number, kErrIllegalFunctionCall) << text;
    }
    EXPECT_THROW(t.formatText("A"), LeagueError) << text;
  }
}

TEST(LineTemplate, AValueOfTheWrongKindIsError5) {
  LineTemplate digits("## !");
  EXPECT_THROW(digits.formatText("A"), LeagueError);
  LineTemplate texts("! ##");
  EXPECT_THROW(texts.formatNumber(1), LeagueError);
  LineTemplate textField("\\  \\");
  EXPECT_THROW(textField.formatNumber(1), LeagueError);
}

TEST(LineTemplate, HugeAndNonFiniteValuesStillGiveAField) {
  LineTemplate t("##");
  std::string big = t.formatNumber(3.0e38f);
  EXPECT_EQ(big.front(), '%');
  EXPECT_EQ(big.size(), 1u + 39u);
  EXPECT_EQ(LineTemplate("###,###-").formatNumber(-0x1p60f), "%1,152,921,504,606,846,976-");
  EXPECT_FALSE(LineTemplate("##").formatNumber(std::numeric_limits<float>::infinity()).empty());
  EXPECT_FALSE(LineTemplate("##").formatNumber(std::numeric_limits<float>::quiet_NaN()).empty());
}

}  // namespace
}  // namespace league
