/*
 * Checks the owner standings, best total first, on the screen and on the printer. Each test writes
 * a league into its folder, queues a key if the screen will wait for one, runs the report, and
 * then reads screen rows or printer lines. Files and keys must be in place before the call.
 */
#include "reports/owner_totals.h"

#include "reports/fixture_league.h"
#include "support/dialogue.h"

namespace league::testing {
namespace {

class OwnerTotals : public DialogueTest {
 protected:
  void SetUp() override { console.setColours(kYellow, kBlue); }
  // Owner t gets t points, so the standings run from n down to 1, the reverse of the file order.
  void owners(int n) {
    FixtureLeague league;
    for (int t = 1; t <= n; ++t)
      league.add(OwnerRecord{static_cast<float>(t), "OWNER " + std::to_string(t), "",
                             "TEAM " + std::to_string(t), static_cast<float>(t)});
    league.write(dir);
  }
};

TEST_F(OwnerTotals, ScreenShowsTheStandingsAndWaitsForAKey) {
  fixtureLeague().write(dir);
  keys.type("\x1b");
  reportOwnerTotals(session, Destination::kScreen);
  EXPECT_TRUE(keys.empty());
  // Owners 1 and 3 both have 120 points and stay in file order. Names are cut to 19 characters and
  // team names to 20.
  const std::vector<std::string> expected = {
      "",
      std::string(33, ' ') + "OWNER TOTALS",
      "",
      "OWNR",
      " #   OWNER NAME          FANTASY TEAM NAME   TEAM TOTALS",
      std::string(78, '-'),
      "  4  DAVIS               DODGERS FANS           1,234",
      "  1  SMITH               SLUGGERS                 120",
      "  3  brown               bombers                  120",
      "  2  JOHNSON-WORTHINGTON THE MIGHTY CASEYS AT      15-",
      "",
      "         PRESS ANY KEY TO CONTINUE",
      "",
  };
  for (int r = 1; r <= 13; ++r) EXPECT_EQ(row(r), expected[r - 1]) << "row " << r;
  EXPECT_EQ(cell(10, 54).ch, '-') << "the sign in column 54";
  EXPECT_EQ(console.screen().cursorRow(), 13);
}

TEST_F(OwnerTotals, TwentyOwnersScrollTheHeadingOffTheScreen) {
  owners(20);
  keys.type(" ");
  reportOwnerTotals(session, Destination::kScreen);
  // 6 heading rows, 20 owners, an empty row, the prompt and its line end: the screen has
  // scrolled by 5 rows and the rule is on row 1.
  EXPECT_EQ(row(1), std::string(78, '-')) << dump();
  // Before the scroll owner 20 stood on row 7 and owner 1 on row 26; both moved up by 5.
  EXPECT_EQ(text(2, 1, 13), " 20  OWNER 20");
  EXPECT_EQ(text(21, 1, 13), "  1  OWNER 1 ");
  EXPECT_EQ(row(22), "");
  EXPECT_EQ(row(23), "         PRESS ANY KEY TO CONTINUE");
}

// The 27 lines are 6 of heading, 20 owners and one empty line; the prompt is not printed.
TEST_F(OwnerTotals, PrinterGivesTwentySevenLinesForTwentyOwners) {
  owners(20);
  reportOwnerTotals(session, Destination::kPrinter);
  const std::vector<std::string> lines = printerPort.lines();
  ASSERT_EQ(lines.size(), 27u);
  EXPECT_EQ(lines[3], "OWN");
  EXPECT_EQ(lines[4], "  #  OWNER NAME          FANTASY TEAM NAME   TEAM TOTALS");
  EXPECT_EQ(lines[6].substr(0, 13), " 20  OWNER 20");
  EXPECT_EQ(lines[25].substr(0, 13), "  1  OWNER 1 ");
  EXPECT_EQ(lines[26], "");
  EXPECT_EQ(printerPort.bytes.find('\f'), std::string::npos);
}

}  // namespace
}  // namespace league::testing
