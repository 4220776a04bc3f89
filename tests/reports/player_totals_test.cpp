#include "reports/player_totals.h"

#include "reports/fixture_league.h"
#include "support/dialogue.h"

namespace league::testing {
namespace {

const std::string kTitleRow = std::string(32, ' ') + "PLAYER TOTALS";
const std::string kPitcherHeading =
    " # CD PLAYER NAME        TEAM NAME            H    R   BB    SO         TTLS";
const std::string kBatterHeading =
    " # CD PLAYER NAME        TEAM NAME            AB   R    H   RBI   HR    TTLS";
const std::string kPagePrompt = "         HIT ANY KEY TO CONTINUE";

// A league of p pitching staffs and b batters, every one with its own points so that the
// order is known: pitchers "PITCHERS 1", "PITCHERS 2", ... then batters "BATTER 1", ...,
// best first.
FixtureLeague staffsAndBatters(int p, int b) {
  FixtureLeague league;
  league.add(OwnerRecord{1, "SMITH", "", "SLUGGERS", 0});
  for (int i = 1; i <= p; ++i)
    league.add(player(1, "P", "PITCHING STAFF", "PITCHERS " + std::to_string(i),
                      {0, 0, 0, 0, 0, 0, static_cast<float>(1000 - i)}));
  for (int i = 1; i <= b; ++i)
    league.add(player(1, "R", "BATTER " + std::to_string(i), "BATTERS",
                      {0, 0, 0, 0, 0, 0, static_cast<float>(500 - i)}));
  return league;
}

class PlayerTotalsScreen : public DialogueTest {
 protected:
  void SetUp() override { console.setColours(kYellow, kBlue); }
  // Runs the report with the keys until they run out at a page prompt.
  void runUntilPrompt(std::string_view script) {
    keys.type(script);
    EXPECT_THROW(reportPlayerTotals(session, Destination::kScreen), KeysExhausted);
  }
};

// Three pitcher lines leave room for one batter line on the first page.
TEST_F(PlayerTotalsScreen, FixtureLeagueOnTwoPages) {
  fixtureLeague().write(dir);
  runUntilPrompt("");
  std::vector<std::string> expected = {
      "",
      kTitleRow,
      "",
      "",
      "OWNR",
      kPitcherHeading,
      std::string(77, '-'),
      " 1 P  PITCHING STAFF     ATLANTA BRAVES       80   30  20    90           45",
      " 4 P  PITCHING STAFF     SEATTLE MARINERS      0    0   0     0            0",
      " 2 P  PITCHING STAFF     BOSTON RED SOX      110   60  41    35           12-",
      "",
      "OWNR",
      kBatterHeading,
      std::string(78, '-'),
      " 3 R  JONES, CHIPPER     N.Y. METS           500  100  150   90   30   1,234",
  };
  expected.resize(22);
  expected.push_back(kPagePrompt);
  for (int r = 1; r <= 23; ++r) EXPECT_EQ(row(r), expected[r - 1]) << "row " << r << "\n" << dump();
  EXPECT_EQ(cell(8, 1), (Cell{' ', kYellow, kBlue}));
  EXPECT_EQ(console.screen().cursorRow(), 24) << "the prompt ends its line";

  runUntilPrompt(" ");
  expected = {
      "",
      kTitleRow,
      "",
      "",
      "OWNR",
      kBatterHeading,
      std::string(78, '-'),
      " 3 I  ZIMMERMAN, RYAN AL KANSAS CITY ROYALS   40    5    9    7    1      31",
      " 1 R  AARON, HANK        ATLANTA BRAVES       80   12   20   15    4      31",
      " 5 R  ORPHAN, OLIVER     TEXAS RANGERS         4    1    1    1    1       2",
  };
  expected.resize(22);
  expected.push_back(kPagePrompt);
  for (int r = 1; r <= 23; ++r) EXPECT_EQ(row(r), expected[r - 1]) << "row " << r << "\n" << dump();

  keys.type("  ");
  reportPlayerTotals(session, Destination::kScreen);
  EXPECT_TRUE(keys.empty()) << "the report ends after the second page's key";
}

TEST_F(PlayerTotalsScreen, ThirteenPitchersTakeTwelveLinesThenANewPage) {
  staffsAndBatters(13, 0).write(dir);
  runUntilPrompt("");
  EXPECT_EQ(row(2), kTitleRow);
  EXPECT_EQ(row(6), kPitcherHeading);
  EXPECT_EQ(text(8, 26, 19), "PITCHERS 1         ");
  EXPECT_EQ(text(19, 26, 19), "PITCHERS 12        ");
  for (int r = 20; r <= 22; ++r) EXPECT_EQ(row(r), "") << r;
  EXPECT_EQ(row(23), kPagePrompt);

  runUntilPrompt(" ");
  EXPECT_EQ(row(2), kTitleRow);
  EXPECT_EQ(row(5), "OWNR") << "the heading block again on the new page";
  EXPECT_EQ(row(6), kPitcherHeading);
  EXPECT_EQ(text(8, 26, 19), "PITCHERS 13        ");
  for (int r = 9; r <= 22; ++r) EXPECT_EQ(row(r), "") << r;
  EXPECT_EQ(row(23), kPagePrompt);

  keys.type("  ");
  reportPlayerTotals(session, Destination::kScreen);
  EXPECT_TRUE(keys.empty()) << "two pages, two prompts";
}

TEST_F(PlayerTotalsScreen, WithoutPitchersTheFirstPageHoldsSevenBatters) {
  staffsAndBatters(0, 8).write(dir);
  runUntilPrompt("");
  EXPECT_EQ(row(5), "OWNR");
  EXPECT_EQ(row(6), kBatterHeading);
  EXPECT_EQ(text(8, 7, 8), "BATTER 1");
  EXPECT_EQ(text(14, 7, 8), "BATTER 7");
  EXPECT_EQ(row(15), "");
  runUntilPrompt(" ");
  EXPECT_EQ(row(6), kBatterHeading);
  EXPECT_EQ(text(8, 7, 8), "BATTER 8");
}

// The batter section gets exactly one line on a page that holds 1 to 6 pitcher lines; from 7
// on, the page ends before the batter heading.
TEST_F(PlayerTotalsScreen, BatterSectionBelowPitchers) {
  for (int pitchers = 1; pitchers <= 7; ++pitchers) {
    SCOPED_TRACE(pitchers);
    staffsAndBatters(pitchers, 3).write(dir);
    runUntilPrompt("");
    const int lastPitcherRow = 7 + pitchers;
    EXPECT_EQ(text(lastPitcherRow, 26, 19), "PITCHERS " + std::to_string(pitchers) + "         ");
    if (pitchers <= 6) {
      EXPECT_EQ(row(lastPitcherRow + 1), "");
      EXPECT_EQ(row(lastPitcherRow + 3), kBatterHeading);
      EXPECT_EQ(text(lastPitcherRow + 5, 7, 8), "BATTER 1");
      EXPECT_EQ(row(lastPitcherRow + 6), "");
      runUntilPrompt(" ");
      EXPECT_EQ(row(6), kBatterHeading);
      EXPECT_EQ(text(8, 7, 8), "BATTER 2");
    } else {
      EXPECT_EQ(row(lastPitcherRow + 1), "") << dump();
      EXPECT_EQ(row(lastPitcherRow + 3), "");
      runUntilPrompt(" ");
      EXPECT_EQ(row(6), kBatterHeading);
      EXPECT_EQ(text(8, 7, 8), "BATTER 1");
    }
  }
}

// A page end in the pitcher pass that falls on a batter's slot leaves a page with only the
// title; here the last page too.
TEST_F(PlayerTotalsScreen, APageEndOnAnUnlistedSlotLeavesOnlyTheTitle) {
  FixtureLeague league = staffsAndBatters(12, 0);
  league.add(player(1, "X", "NOBODY", "NOWHERE", {0, 0, 0, 0, 0, 0, -1}));
  league.write(dir);
  runUntilPrompt("");
  EXPECT_EQ(text(19, 26, 19), "PITCHERS 12        ");
  runUntilPrompt(" ");
  EXPECT_EQ(row(2), kTitleRow);
  for (int r = 3; r <= 22; ++r) EXPECT_EQ(row(r), "") << r;
  EXPECT_EQ(row(23), kPagePrompt);
  keys.type("  ");
  reportPlayerTotals(session, Destination::kScreen);
  EXPECT_TRUE(keys.empty());
}

class PlayerTotalsPrinter : public DialogueTest {};

TEST_F(PlayerTotalsPrinter, FiftyFourPitchersFillTheFirstPage) {
  staffsAndBatters(54, 1).write(dir);
  reportPlayerTotals(session, Destination::kPrinter);
  const std::vector<std::string> lines = printerPort.lines();
  ASSERT_EQ(lines.size(), 66u + 8u);
  EXPECT_EQ(lines[1], kTitleRow);
  EXPECT_EQ(lines[5], kPitcherHeading);
  EXPECT_EQ(lines[7].substr(25, 11), "PITCHERS 1 ");
  EXPECT_EQ(lines[60].substr(25, 11), "PITCHERS 54") << "line 61, the last of the page";
  for (int l = 62; l <= 66; ++l) EXPECT_EQ(lines[l - 1], "") << "line " << l;
  // The next page: a blank line, the title, a blank line, then the batter heading block.
  EXPECT_EQ(lines[66], "");
  EXPECT_EQ(lines[67], kTitleRow);
  EXPECT_EQ(lines[68], "");
  EXPECT_EQ(lines[69], "");
  EXPECT_EQ(lines[70], "OWNR");
  EXPECT_EQ(lines[71], kBatterHeading);
  EXPECT_EQ(lines[73].substr(6, 8), "BATTER 1");
  EXPECT_EQ(printerPort.bytes.substr(printerPort.bytes.size() - 2), "\r\n")
      << "the printer stops after the last data line";
}

TEST_F(PlayerTotalsPrinter, TheFiftyFifthPitcherStartsTheNextPage) {
  staffsAndBatters(55, 0).write(dir);
  reportPlayerTotals(session, Destination::kPrinter);
  const std::vector<std::string> lines = printerPort.lines();
  ASSERT_EQ(lines.size(), 66u + 8u);
  EXPECT_EQ(lines[60].substr(25, 11), "PITCHERS 54");
  for (int l = 62; l <= 66; ++l) EXPECT_EQ(lines[l - 1], "") << "line " << l;
  EXPECT_EQ(lines[67], kTitleRow);
  EXPECT_EQ(lines[71], kPitcherHeading);
  EXPECT_EQ(lines[73].substr(25, 11), "PITCHERS 55");
}

// The batter pass tests the page only at batters' slots, so a full page of pitchers with
// nothing after them ends the report without a page end.
TEST_F(PlayerTotalsPrinter, FiftyFourPitchersAloneNeedNoPageEnd) {
  staffsAndBatters(54, 0).write(dir);
  reportPlayerTotals(session, Destination::kPrinter);
  EXPECT_EQ(printerPort.lines().size(), 61u);
}

}  // namespace
}  // namespace league::testing
