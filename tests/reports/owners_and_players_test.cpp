/*
 * Checks the report that lists each owner with his roster below. On the screen every owner has a
 * page of his own that ends in a key prompt; on the printer the blocks follow one another, and a
 * line counter, looked at after a roster, decides whether blank lines fill up the page. The
 * printer tests pin that decision from both sides by the size of the rosters. The last tests cover
 * master files that hold only their terminator line.
 */
#include "reports/owners_and_players.h"

#include "reports/fixture_league.h"
#include "support/dialogue.h"

namespace league::testing {
namespace {

const std::string kTitleRow = std::string(30, ' ') + "OWNERS AND PLAYERS";
const std::string kOwnerHeading = "  #  OWNER NAME          FANTASY TEAM NAME";
const std::string kRosterHeading = " # CD PLAYER NAME        TEAM NAME";

// Owners 1 to `owners`, each with the given number of players.
FixtureLeague rosters(const std::vector<int>& playersPerOwner) {
  FixtureLeague league;
  for (std::size_t k = 1; k <= playersPerOwner.size(); ++k) {
    const float team = static_cast<float>(k);
    league.add(OwnerRecord{team, "OWNER " + std::to_string(k), "", "TEAM", 0});
    // An entry of 0 skips this loop and leaves an owner on file without players: {1, 0, 1} gives
    // only players 1-1 and 3-1. The empty number list becomes seven zeros in player().
    for (int i = 1; i <= playersPerOwner[k - 1]; ++i)
      league.add(player(team, "R", "PLAYER " + std::to_string(k) + "-" + std::to_string(i),
                        "BATTERS", {}));
  }
  return league;
}

class OwnersAndPlayersScreen : public DialogueTest {
 protected:
  void SetUp() override { console.setColours(kYellow, kBlue); }
  // The report throws when it asks for a key and none is left, which freezes the screen at that
  // prompt. Each call starts again at owner 1, so a script of n keys shows the page of owner n +
  // 1.
  void runUntilPrompt(std::string_view script) {
    keys.type(script);
    EXPECT_THROW(reportOwnersAndPlayers(session, Destination::kScreen), KeysExhausted);
  }
};

TEST_F(OwnersAndPlayersScreen, OneOwnerToAScreenWithHisPlayersInFileOrder) {
  fixtureLeague().write(dir);
  runUntilPrompt("");
  const std::vector<std::string> expected = {
      "",
      kTitleRow,
      "OWNR",
      kOwnerHeading,
      std::string(55, '-'),
      "  1  SMITH               SLUGGERS",
      "",
      "OWNR",
      kRosterHeading,
      std::string(45, '-'),
      " 1 P  PITCHING STAFF     ATLANTA BRAVES",
      " 1 R  AARON, HANK        ATLANTA BRAVES",
      "",
      "         PRESS ANY KEY TO CONTINUE",
      "",
  };
  for (int r = 1; r <= 15; ++r) EXPECT_EQ(row(r), expected[r - 1]) << "row " << r;

  // Two keys pass owners 1 and 2. On owner 3's page the player with 31 points stands above the one
  // with 1,234, because the roster keeps file order and is not sorted by points.
  runUntilPrompt("\r\r");
  EXPECT_EQ(row(6), "  3  brown               bombers");
  EXPECT_EQ(row(11), " 3 I  ZIMMERMAN, RYAN AL KANSAS CITY ROYALS");
  EXPECT_EQ(row(12), " 3 R  JONES, CHIPPER     N.Y. METS");

  keys.type("    ");
  reportOwnersAndPlayers(session, Destination::kScreen);
  EXPECT_TRUE(keys.empty()) << "one key per owner, and the player of owner 5 has none";
}

// The one key passes owner 1. With no roster lines, the empty row and the prompt follow directly
// below the rule on row 10.
TEST_F(OwnersAndPlayersScreen, AnOwnerWithoutPlayersStillGetsTheRosterHeading) {
  rosters({1, 0, 1}).write(dir);
  runUntilPrompt(" ");
  EXPECT_EQ(row(6), "  2  OWNER 2             TEAM");
  EXPECT_EQ(row(9), kRosterHeading);
  EXPECT_EQ(row(10), std::string(45, '-'));
  EXPECT_EQ(row(11), "");
  EXPECT_EQ(row(12), "         PRESS ANY KEY TO CONTINUE");
}

// A single key is queued, so a second pause within the roster would throw instead of letting the
// report finish.
TEST_F(OwnersAndPlayersScreen, ALongRosterScrollsWithoutAPause) {
  rosters({20}).write(dir);
  keys.type(" ");
  reportOwnersAndPlayers(session, Destination::kScreen);
  EXPECT_TRUE(keys.empty());
  // Rows 11 to 30 for the roster, then the empty row, the prompt and its line end: the
  // screen has scrolled by 9 rows.
  EXPECT_EQ(row(1), std::string(45, '-')) << dump();
  // The first player moved from row 11 to row 2, the twentieth from row 30 to row 21.
  EXPECT_EQ(text(2, 7, 11), "PLAYER 1-1 ");
  EXPECT_EQ(text(21, 7, 11), "PLAYER 1-20");
  EXPECT_EQ(row(22), "");
  EXPECT_EQ(row(23), "         PRESS ANY KEY TO CONTINUE");
}

class OwnersAndPlayersPrinter : public DialogueTest {
 protected:
  std::vector<std::string> printed(const std::vector<int>& playersPerOwner) {
    rosters(playersPerOwner).write(dir);
    reportOwnersAndPlayers(session, Destination::kPrinter);
    return printerPort.lines();
  }
};

TEST_F(OwnersAndPlayersPrinter, TwoOwnersOfTenFillTheFirstStretchOfSixtyNineLines) {
  const std::vector<std::string> lines = printed({10, 10, 10});
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], kTitleRow);
  EXPECT_EQ(lines[5], "OWNR");
  EXPECT_EQ(lines[6], kOwnerHeading);
  EXPECT_EQ(lines[8].substr(0, 12), "  1  OWNER 1");
  EXPECT_EQ(lines[13].substr(0, 14), " 1 R  PLAYER 1");
  EXPECT_EQ(lines[30].substr(0, 12), "  2  OWNER 2");
  EXPECT_EQ(lines[44].substr(6, 11), "PLAYER 2-10");
  // Two blank lines after the roster, 21 to the end of the page and one more line end.
  for (int l = 46; l <= 69; ++l) EXPECT_EQ(lines[l - 1], "") << "line " << l;
  EXPECT_EQ(lines[71], "OWNR") << "two blank lines before the next owner block";
  EXPECT_EQ(lines[74].substr(0, 12), "  3  OWNER 3");
  // The third owner takes 22 lines: two blank, eight of headings and owner, ten players and two
  // blank.
  EXPECT_EQ(lines.size(), 69u + 22u);
}

// The smallest single roster that ends a page: 3 title lines, 2 blank, 8 of headings and owner and
// 31 players make 44.
TEST_F(OwnersAndPlayersPrinter, ThirtyOnePlayersEndThePageByThemselves) {
  const std::vector<std::string> lines = printed({31, 1});
  EXPECT_EQ(lines[43].substr(6, 11), "PLAYER 1-31");
  // The counter stands at 44: two blank lines, 23 to the end of the page and one more.
  for (int l = 45; l <= 70; ++l) EXPECT_EQ(lines[l - 1], "") << "line " << l;
  EXPECT_EQ(lines[72], "OWNR");
  EXPECT_EQ(lines[75].substr(0, 12), "  2  OWNER 2");
}

// One player fewer than the test above. The four blank lines are the two after the roster and the
// two before the next owner, with no filling between them.
TEST_F(OwnersAndPlayersPrinter, ThirtyPlayersDoNot) {
  const std::vector<std::string> lines = printed({30, 1});
  EXPECT_EQ(lines[42].substr(6, 11), "PLAYER 1-30");
  for (int l = 44; l <= 47; ++l) EXPECT_EQ(lines[l - 1], "") << "line " << l;
  EXPECT_EQ(lines[47], "OWNR") << "the counter stands at 43: no page end";
}

TEST_F(OwnersAndPlayersPrinter, PastTheEndOfThePageOnlyOneLineEndIsSent) {
  const std::vector<std::string> lines = printed({60, 1});
  EXPECT_EQ(lines[72].substr(6, 11), "PLAYER 1-60");
  // Two blank lines, then the single line end of the reset, then the two of the next owner.
  for (int l = 74; l <= 78; ++l) EXPECT_EQ(lines[l - 1], "") << "line " << l;
  EXPECT_EQ(lines[78], "OWNR");
}

TEST_F(OwnersAndPlayersPrinter, ThePrintingNoticeIsOnTheScreen) {
  const std::vector<std::string> lines = printed({1});
  EXPECT_EQ(row(10), std::string(34, ' ') + "PRINTING");
  EXPECT_EQ(lines.size(), 3u + 2u + 8u + 1u + 2u) << "nothing after the last owner's blank lines";
}

class OwnersAndPlayersNoRecords : public DialogueTest {};

// Getting the message for option 2 with no player file present shows that the owners are checked
// first. The queued key answers the message, for the printer as well as the screen.
TEST_F(OwnersAndPlayersNoRecords, NoOwnersEndsTheReportBeforeThePlayersAreRead) {
  dir.write("OWNERMAS", kOwnerTerminatorLine);  // and no TMPLAYER at all
  for (Destination to : {Destination::kScreen, Destination::kPrinter}) {
    keys.type(" ");
    reportOwnersAndPlayers(session, to);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(row(11), "         PLEASE USE OPTION 2 IN MAIN MENU");
    EXPECT_EQ(printerPort.bytes, "");
  }
}

TEST_F(OwnersAndPlayersNoRecords, NoPlayersSendsTheOperatorToItemThree) {
  fixtureLeague().write(dir);
  // This must come after the league is written, since it replaces the league's player file. The
  // owners stay on file, so the report gets as far as the player check.
  dir.write("TMPLAYER", kPlayerTerminatorLine);
  for (Destination to : {Destination::kScreen, Destination::kPrinter}) {
    keys.type(" ");
    reportOwnersAndPlayers(session, to);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(row(11), "         PLEASE USE OPTION 3 IN MAIN MENU");
    EXPECT_EQ(printerPort.bytes, "");
  }
}

}  // namespace
}  // namespace league::testing
