/*
 * Runs the players-by-name report on small leagues written to disk and checks the lines that reach
 * the printer: page breaks, name order and the heading a player falls under. A test fills a
 * FixtureLeague, writes it to dir and then calls the report, which reads its players from there.
 * The printed lines are checked by zero-based index.
 */
#include "reports/players_by_name.h"

#include "reports/fixture_league.h"
#include "support/dialogue.h"

namespace league::testing {
namespace {

const std::string kBatterHeading =
    " # CD PLAYER NAME        TEAM NAME            AB   R    H   RBI   HR    TTLS";
const std::string kPitcherHeading =
    " # CD PLAYER NAME        TEAM NAME            H    R   BB   SO          TTLS";

class PlayersByName : public DialogueTest {
 protected:
  // Batters "BATTER 001", "BATTER 002", ... written in reverse name order.
  std::vector<std::string> printedBatters(int n) {
    FixtureLeague league;
    for (int i = n; i >= 1; --i) {
      std::string number = std::to_string(i);
      // Three digits make name order match number order: 2 becomes 002 and sorts before 010. This
      // holds up to 999; with four digits the unsigned 3 - number.size() would wrap.
      league.add(
          player(1, "R", "BATTER " + std::string(3 - number.size(), '0') + number, "BATTERS", {}));
    }
    league.write(dir);
    reportPlayersByName(session);
    return printerPort.lines();
  }
};

TEST_F(PlayersByName, FiftyFourBattersFitOnOnePage) {
  const std::vector<std::string> lines = printedBatters(54);
  ASSERT_EQ(lines.size(), 58u);
  EXPECT_EQ(lines[0], "") << "no title: the empty line of the heading block comes first";
  EXPECT_EQ(lines[1], "OWNR");
  EXPECT_EQ(lines[2], kBatterHeading);
  EXPECT_EQ(lines[3], std::string(78, '-'));
  EXPECT_EQ(lines[4].substr(6, 10), "BATTER 001");
  EXPECT_EQ(lines[57].substr(6, 10), "BATTER 054");
}

TEST_F(PlayersByName, TheFiftyFifthBatterGoesOnTheNextPageUnderItsHeadingAgain) {
  const std::vector<std::string> lines = printedBatters(55);
  for (int l = 59; l <= 63; ++l) EXPECT_EQ(lines[l - 1], "") << "page fed to 63 lines";
  // The first page takes 63 lines: 4 of heading, 54 batters and 5 empty. The second adds 4 of
  // heading and one batter.
  ASSERT_EQ(lines.size(), 63u + 5u);
  EXPECT_EQ(lines[63], "");
  EXPECT_EQ(lines[64], "OWNR");
  EXPECT_EQ(lines[65], kBatterHeading);
  EXPECT_EQ(lines[67].substr(6, 10), "BATTER 055");
}

TEST_F(PlayersByName, EveryCodeButCapitalPIsABatter) {
  FixtureLeague league;
  league.add(player(1, "X", "A", "T", {}));
  league.add(player(1, "", "B", "T", {}));
  league.add(player(1, "p", "C", "T", {}));
  league.add(player(1, "P", "D", "T", {}));
  league.add(player(1, "PP", "E", "T", {}));
  league.write(dir);
  reportPlayersByName(session);
  const std::vector<std::string> lines = printerPort.lines();
  // In name order A, B and C share a batter heading, D gets a pitcher heading and E a batter
  // heading again: the heading follows a change of kind, with no page feed between.
  ASSERT_EQ(lines.size(), 4u + 3u + 4u + 1u + 4u + 1u);
  EXPECT_EQ(lines[2], kBatterHeading);
  EXPECT_EQ(lines[4].substr(0, 7), " 1 X  A");
  EXPECT_EQ(lines[5].substr(0, 7), " 1    B") << "an empty code prints a blank";
  EXPECT_EQ(lines[6].substr(0, 7), " 1 p  C");
  EXPECT_EQ(lines[9], kPitcherHeading);
  EXPECT_EQ(lines[11].substr(0, 7), " 1 P  D");
  EXPECT_EQ(lines[14], kBatterHeading);
  EXPECT_EQ(lines[16].substr(0, 7), " 1 P  E") << "only the first character shows";
}

}  // namespace
}  // namespace league::testing
