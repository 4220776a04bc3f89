// The five line templates of the reports: their length, and every field at its columns.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "console/line_template.h"
#include "owners/phone_list.h"
#include "reports/owners_and_players.h"
#include "stats/daily_report.h"

namespace league {
namespace {

using Value = std::variant<float, std::string>;

// One filled-in line: the values go into text from left to right and must give expected exactly.
struct TemplateCase {
  const char* name;
  std::string_view text;
  // Written out as a number, so a column added to or lost from a template is noticed even when the
  // values still line up.
  std::size_t length;
  // One value per field, in field order. Whether it holds a float or a string decides which format
  // overload is called.
  std::vector<Value> values;
  // Text too long for its field is cut and a minus goes behind the number:
  // JOHNSON-WORTHINGTON-SMYTHE becomes the 19 characters JOHNSON-WORTHINGTON, and -4321 becomes
  // 4,321-.
  std::string expected;  // columns 1 onwards
};

// googletest finds this overload through the argument's namespace and uses it to show the
// parameter in its output.
void PrintTo(const TemplateCase& c, std::ostream* os) {
  *os << c.name;
}

class ReportTemplates : public ::testing::TestWithParam<TemplateCase> {};

std::string fill(std::string_view text, const std::vector<Value>& values) {
  LineTemplate t(text);
  std::string line;
  // The same LineTemplate takes all the values, because it keeps its place in the text between
  // calls; a new one per value would begin at the first field again.
  for (const Value& v : values) line += std::visit([&t](const auto& x) { return t.format(x); }, v);
  return line;
}

TEST_P(ReportTemplates, PutEachValueInItsColumns) {
  const TemplateCase& c = GetParam();
  EXPECT_EQ(c.text.size(), c.length);
  const std::string line = fill(c.text, c.values);
  EXPECT_EQ(line, c.expected);
  EXPECT_EQ(line.size(), c.length) << "values that fit keep the template's length";
}

// Rulers for reading the expected lines:
//          1         2         3         4         5         6         7
// 1234567890123456789012345678901234567890123456789012345678901234567890123456789
INSTANTIATE_TEST_SUITE_P(
    Lines, ReportTemplates,
    ::testing::Values(
        TemplateCase{"pitcher",
                     kPitcherLineTemplate,
                     78,
                     {12.0f, std::string("P"), std::string("PITCHING STAFF"),
                      std::string("KANSAS CITY ROYALS"), 1234.0f, 567.0f, 89.0f, 1000.0f, -4321.0f},
                     "12 P  PITCHING STAFF     KANSAS CITY ROYALS 1234  567  89  1000        "
                     "4,321- "},
        TemplateCase{"batter",
                     kBatterLineTemplate,
                     78,
                     {3.0f, std::string("R"), std::string("ZIMMERMAN, RYAN ALEXANDER"),
                      std::string("ST.LOUIS CARDINALS OF MISSOURI"), 500.0f, 100.0f, 150.0f, 90.0f,
                      30.0f, 123456.0f},
                     " 3 R  ZIMMERMAN, RYAN AL ST.LOUIS CARDINALS  500  100  150   90   30 "
                     "123,456  "},
        TemplateCase{"owner total",
                     kOwnerTotalLineTemplate,
                     54,
                     {20.0f, std::string("JOHNSON-WORTHINGTON-SMYTHE"),
                      std::string("THE MIGHTY CASEYS AT BAT"), -15.0f},
                     " 20  JOHNSON-WORTHINGTON THE MIGHTY CASEYS AT      15-"},
        TemplateCase{"owner",
                     kOwnerLineTemplate,
                     46,
                     {7.0f, std::string("SMITH"), std::string("555-1234")},
                     "  7  SMITH               555-1234             "},
        TemplateCase{
            "roster",
            kRosterLineTemplate,
            46,
            {1.0f, std::string("I"), std::string("AARON, HANK"), std::string("ATLANTA BRAVES")},
            " 1 I  AARON, HANK        ATLANTA BRAVES       "}),
    [](const auto& info) {
      // googletest accepts letters, digits and underscores in these names, and they must be unique
      // within the suite: "owner total" becomes owner_total.
      std::string name = info.param.name;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

}  // namespace
}  // namespace league
