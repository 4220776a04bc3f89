/*
 * Drives the player update with scripted keys over a roster of five players: browsing to a player,
 * changing owner, code, name or team, and saving at the end. A script that stops short leaves the
 * screen at the question reached, which is then read back; a script that runs to the end is
 * checked by the bytes of TMPLAYER. Changes stay in memory until the update ends, so a whole
 * script leads to one rewritten file, sorted by team.
 */
#include "players/player_update.h"

#include <cstring>
#include <vector>

#include "app/main_menu.h"
#include "league/gap_exchange_sort.h"
#include "menu/master_files.h"
#include "players/mlb_team_list.h"
#include "support/dialogue.h"
#include "support/scripted_keys.h"

namespace league::testing {
namespace {

const std::string kHeading = "   OWNER #    PLAYER CODE     PLAYER NAME               TEAM NAME";
const std::string kBrowsePrompt =
    "<N> NEXT PLAYER  <T> TEAM NEXT <P> PREVIOUS PLAYER, <ENTER> TO SELECT PLAYER";
const std::string kMoreRow = "DO YOU WANT TO CHANGE MORE  (Y/N)?";

// The totals go into the record by position, so the arguments must keep this order: ADAMS has 10
// runs, 20 hits, 8 runs batted in, 2 home runs, 5 walks, 80 at bats and 120 points. For a pitching
// staff atBats carries the strikeouts.
PlayerRecord player(float owner, const char* code, const char* name, int team, float runs,
                    float hits, float rbi, float homeRuns, float walks, float atBats,
                    float points) {
  return PlayerRecord{owner, code,   name,  std::string(MlbTeamList::team(team)),
                      runs,  hits,   rbi,   homeRuns,
                      walks, atBats, points};
}

// Five players of three teams, in team order as TMPLAYER keeps them: Atlanta, California and
// two of Cincinnati.
const std::vector<PlayerRecord> kRoster = {
    player(1, "R", "ADAMS", 1, 10, 20, 8, 2, 5, 80, 120),
    player(2, "P", "PITCHING STAFF", 1, 30, 60, 0, 0, 15, 90, 435),
    player(1, "I", "BAKER", 4, 1, 2, 3, 4, 0, 10, 40),
    player(2, "R", "CLARK", 7, 5, 5, 5, 5, 0, 50, 50),
    player(3, "R", "DAVIS", 7, 0, 1, 0, 0, 0, 4, 1),
};

std::string fileOf(const std::vector<PlayerRecord>& players, Split split = Split::kUpdate) {
  PlayerTable t;
  for (std::size_t i = 0; i < players.size(); ++i) t[static_cast<int>(i) + 1] = players[i];
  return playerFileBytes(t, static_cast<int>(players.size()), split);
}

// The file an update writes for these players: sorted by team the way every save sorts.
std::string sortedFileOf(const std::vector<PlayerRecord>& players) {
  PlayerTable t;
  const int n = static_cast<int>(players.size());
  for (int i = 1; i <= n; ++i) t[i] = players[static_cast<std::size_t>(i - 1)];
  // Players of one team have equal keys, and their order after a sort can depend on the routine,
  // so the expected roster goes through the same one.
  GapExchangeSort(
      t, n, [](const PlayerRecord& p) -> const std::string& { return p.mlbTeam; },
      Order::kAscending);
  return playerFileBytes(t, n, Split::kUpdate);
}

class PlayerUpdate : public DialogueTest {
 protected:
  void SetUp() override {
    console.setColours(kYellow, kBlue);
    // One owner must be on file, as an update without owners ends at a message and never reaches
    // the browse screen.
    dir.write("OWNERMAS", "1,\"A\",\"1\",\"T\",0\r\n" + std::string(kOwnerTerminatorLine));
    dir.write("TMPLAYER", fileOf(kRoster));
  }
  // Runs the update until the keys run out at some question.
  void runUntilKeysRunOut(std::string_view script) {
    keys.type(script);
    EXPECT_THROW(updatePlayers(session), KeysExhausted);
  }
  // Runs the whole update; the roster saved must be `expected`.
  void runToTheEnd(std::string_view script, const std::vector<PlayerRecord>& expected) {
    keys.type(script);
    updatePlayers(session);
    EXPECT_TRUE(keys.empty()) << keys.left() << " keys left";
    EXPECT_EQ(dir.read("TMPLAYER"), sortedFileOf(expected));
  }
  // The roster with player `slot` (1-based) changed.
  static std::vector<PlayerRecord> withPlayer(int slot, const PlayerRecord& changed) {
    std::vector<PlayerRecord> r = kRoster;
    r[static_cast<std::size_t>(slot - 1)] = changed;
    return r;
  }
  std::string shownName() const { return text(8, 31, 21); }
  int cursorRow() const { return console.screen().cursorRow(); }
  int cursorColumn() const { return console.screen().cursorColumn(); }
};

TEST_F(PlayerUpdate, TheBrowseScreenOfTheFirstPlayer) {
  runUntilKeysRunOut("");
  EXPECT_EQ(row(7), kHeading) << dump();
  EXPECT_EQ(row(8), "      1            R          ADAMS                ATLANTA BRAVES");
  EXPECT_EQ(row(10), kBrowsePrompt);
  EXPECT_EQ(row(11), "<X> EXIT");
  EXPECT_EQ(row(2), "") << "not the last record";
  EXPECT_EQ(cell(8, 31), (Cell{'A', kLightRed, kBlue}));
  EXPECT_EQ(cell(8, 52), (Cell{'A', kLightRed, kBlue}));
  EXPECT_EQ(cell(7, 4), (Cell{'O', kYellow, kBlue}));
  EXPECT_EQ(cursorRow(), 10);
  EXPECT_EQ(cursorColumn(), 78);
  EXPECT_EQ(console.screen().cursorStartLine(), 1);
  EXPECT_EQ(console.screen().cursorEndLine(), 31);
}

// Where the browse answers lead: the player shown at the next browse question.
struct BrowseCase {
  const char* answers;
  const char* shown;
  bool lastRecord;
};
// Test output uses this to describe a case. It is found through the type of its argument, so it
// belongs in the namespace of BrowseCase.
void PrintTo(const BrowseCase& c, std::ostream* os) {
  *os << "answers \"" << c.answers << "\"";
}

class Browse : public PlayerUpdate, public ::testing::WithParamInterface<BrowseCase> {};

TEST_P(Browse, ShowsThePlayerReached) {
  runUntilKeysRunOut(GetParam().answers);
  // The name is padded to the 21 columns of its field; a longer one would make the subtraction
  // wrap round, as its type is unsigned.
  EXPECT_EQ(shownName(), GetParam().shown + std::string(21 - strlen(GetParam().shown), ' '))
      << dump();
  EXPECT_EQ(row(2), GetParam().lastRecord ? "                        LAST RECORD" : "");
  EXPECT_EQ(text(10, 78, 3), "   ") << "the previous answer is blanked";
}

// N stops at the last player and P at the first. T goes to the first player of the next team: from
// slot 1 or 2 to BAKER in slot 3, then to CLARK in slot 4. A third T finds no team behind
// Cincinnati and ends on DAVIS, the last slot.
INSTANTIATE_TEST_SUITE_P(, Browse,
                         ::testing::Values(BrowseCase{"N\r", "PITCHING STAFF", false},
                                           BrowseCase{"n\rn\r", "BAKER", false},
                                           BrowseCase{"N\rN\rN\rN\r", "DAVIS", true},
                                           BrowseCase{"N\rN\rN\rN\rN\r", "DAVIS", true},
                                           BrowseCase{"P\r", "ADAMS", false},
                                           BrowseCase{"N\rp\r", "ADAMS", false},
                                           BrowseCase{"N\rN\rN\rN\rP\r", "CLARK", false},
                                           BrowseCase{"T\r", "BAKER", false},
                                           BrowseCase{"N\rt\r", "BAKER", false},
                                           BrowseCase{"T\rT\r", "CLARK", false},
                                           BrowseCase{"T\rT\rT\r", "DAVIS", true}));

// N on the last player stays there, but T ends the update and saves. Four N reach that player, in
// slot 5.
TEST_F(PlayerUpdate, TeamNextOnTheLastPlayerEndsTheUpdate) {
  runToTheEnd("N\rN\rN\rN\rT\r", kRoster);
  EXPECT_EQ(dump(), "");
}

TEST_F(PlayerUpdate, ExitAtOnceRewritesTheFileSortedByTeam) {
  // On file out of team order, in the other split.
  std::vector<PlayerRecord> unsorted = {kRoster[3], kRoster[0], kRoster[2], kRoster[4], kRoster[1]};
  // The file starts out of order and with its totals split five and two, so a save without any
  // change still has to sort it and write them four and three.
  dir.write("TMPLAYER", fileOf(unsorted, Split::kEntry));
  runToTheEnd("x\r", unsorted);
  for (int i = 1; i < 5; ++i) EXPECT_LE(session.players[i].mlbTeam, session.players[i + 1].mlbTeam);
  EXPECT_EQ(dump(), "");
}

TEST_F(PlayerUpdate, TheChangeScreen) {
  runUntilKeysRunOut("N\rN\rCHOOSE\r");
  const char* const rows[] = {
      "    1 CHANGE OWNER NUMBER  1",    "    2 CHANGE PLAYER CODE(P,R,I) I",
      "    3 CHANGE PLAYER NAME  BAKER", "    4 CHANGE PLAYER TEAM  CALIFORNIA ANGELS",
      "    5 NO MORE CHANGES",           "    NUMBER TO CHANGE 1 TO 5 :",
  };
  for (int r = 13; r <= 18; ++r) EXPECT_EQ(row(r), rows[r - 13]) << dump();
  EXPECT_EQ(row(10), "") << "the browse question is blanked";
  EXPECT_EQ(row(11), "");
  EXPECT_EQ(text(8, 31, 5), "BAKER");
  EXPECT_EQ(cell(8, 31), (Cell{'B', kLightRed, kBlue}));
  EXPECT_EQ(cell(18, 5), (Cell{'N', kLightGreen, kBlue}));
  EXPECT_EQ(cell(13, 5), (Cell{'1', kYellow, kBlue}));
  EXPECT_EQ(cursorRow(), 18);
  EXPECT_EQ(cursorColumn(), 30);
}

TEST_F(PlayerUpdate, OwnerNumberOutsideOneToTwentyIsAskedAgainInPlace) {
  runUntilKeysRunOut("\r1\r0\r21\r");
  EXPECT_EQ(text(13, 30, 4), "    ") << dump();
  EXPECT_EQ(cursorRow(), 13);
  EXPECT_EQ(cursorColumn(), 31);
}

TEST_F(PlayerUpdate, OwnerNumberChanged) {
  PlayerRecord changed = kRoster[0];
  changed.ownerNumber = 7.5f;
  runToTheEnd("\r1\r0\r21\r7.5\r5\rN\r", withPlayer(1, changed));
  EXPECT_TRUE(pauses.empty());
}

TEST_F(PlayerUpdate, CodePTurnsABatterIntoAPitchingStaff) {
  PlayerRecord staff = kRoster[0];
  staff.positionCode = "P";
  staff.playerName = "PITCHING STAFF";
  staff.hits = 3;
  staff.runs = 2;
  staff.walks = 1;
  staff.atBatsOrStrikeouts = 4;
  staff.rbi = 0;
  staff.homeRuns = 0;
  staff.totalPoints = 18;
  // After Enter, 2 and P the form asks hits, runs, walks and strikeouts in that order, so 3, 2, 1
  // and 4 land there. Runs batted in and home runs are not asked and become 0, and the name is
  // replaced without a question.
  runToTheEnd("\r2\rP\r3\r2\r1\r4\r5\rN\r", withPlayer(1, staff));
  ASSERT_EQ(pauses.size(), 1u);
  // The totals are blanked after the pause, so they have to be read from the screen recorded while
  // it lasted.
  const Screen& paused = pauses[0].screen;
  EXPECT_EQ(paused.text(19, 1, 43), " HITS    RUNS     BB     SO          TOTALS");
  EXPECT_EQ(paused.text(20, 39, 4), " 18 ");
  EXPECT_EQ(paused.text(20, 1, 30), "   3       2       1      4   ");
  EXPECT_EQ(paused.text(15, 25, 21), "PITCHING STAFF       ");
  EXPECT_EQ(paused.text(8, 20, 1), "P");
  EXPECT_GT(pauses[0].length.count(), 0);
}

TEST_F(PlayerUpdate, TheNewTotalsAreBlankedAfterThePause) {
  runUntilKeysRunOut("\r2\rP\r3\r2\r1\r4\r");
  EXPECT_EQ(row(19), "") << dump();
  EXPECT_EQ(row(20), "");
  EXPECT_EQ(row(15), "    3 CHANGE PLAYER NAME  PITCHING STAFF");
  EXPECT_EQ(row(14), "    2 CHANGE PLAYER CODE(P,R,I) P");
}

TEST_F(PlayerUpdate, AnyOtherCodeIsStoredAsTyped) {
  PlayerRecord changed = kRoster[0];
  // A small p is not the P that brings the pitching totals: the name and the totals of ADAMS stay
  // as they are.
  changed.positionCode = "p";
  runToTheEnd("\r2\rp\r5\rN\r", withPlayer(1, changed));
  EXPECT_TRUE(pauses.empty()) << "no totals are asked";
}

TEST_F(PlayerUpdate, ANewNameBringsTheBattingTotals) {
  PlayerRecord batter = kRoster[1];
  batter.playerName = "NEWMAN";
  batter.atBatsOrStrikeouts = 4;
  batter.runs = 1;
  batter.hits = 2;
  batter.rbi = 1;
  batter.homeRuns = 0;
  batter.walks = 0;
  batter.totalPoints = 16;
  // The batting form asks at bats, runs, hits, runs batted in and home runs: 4, 1, 2, 1, 0. Walks
  // are not asked and go from 15 to 0.
  runToTheEnd("N\r\r3\rNEWMAN\r4\r1\r2\r1\r0\r5\rN\r", withPlayer(2, batter));
  ASSERT_EQ(pauses.size(), 1u);
  const Screen& paused = pauses[0].screen;
  EXPECT_EQ(paused.text(19, 1, 44), "   AB     RUNS   HITS    RBI   HR     TOTALS");
  EXPECT_EQ(paused.text(20, 40, 4), " 16 ");
  EXPECT_EQ(paused.text(8, 31, 21), "NEWMAN               ");
}

// A season total typed into the first field of a form: accepted, or asked again.
struct RangeCase {
  const char* change;  // "2\rP" for the pitching form, "3\rNAME" for the batting form
  const char* value;
  bool accepted;
  int firstColumn;
};
void PrintTo(const RangeCase& c, std::ostream* os) {
  *os << (c.change[0] == '2' ? "pitching " : "batting ") << c.value;
}

class TotalsRange : public PlayerUpdate, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(TotalsRange, FirstField) {
  const RangeCase& c = GetParam();
  runUntilKeysRunOut("\r" + std::string(c.change) + "\r" + c.value + "\r");
  EXPECT_EQ(cursorRow(), 20) << dump();
  // An accepted value moves on to the second field, column 12 in both forms; a refused one returns
  // to the first, column 4 for pitching and 5 for batting.
  EXPECT_EQ(cursorColumn(), c.accepted ? 12 : c.firstColumn);
  if (!c.accepted) {
    EXPECT_EQ(text(20, c.firstColumn, 3), "   ") << "blanked for the new answer";
  }
}

// Both ends of each range are taken and the next whole number outside is refused: -50 to 2000 for
// pitching hits, -50 to 1000 for at bats.
INSTANTIATE_TEST_SUITE_P(
    , TotalsRange,
    ::testing::Values(RangeCase{"2\rP", "2000", true, 4}, RangeCase{"2\rP", "-50", true, 4},
                      RangeCase{"2\rP", "2001", false, 4}, RangeCase{"2\rP", "-51", false, 4},
                      RangeCase{"3\rNAME", "1000", true, 5}, RangeCase{"3\rNAME", "-50", true, 5},
                      RangeCase{"3\rNAME", "1001", false, 5},
                      RangeCase{"3\rNAME", "-51", false, 5}));

TEST_F(PlayerUpdate, RefusedTeamNumbersAreAskedAgainWhereTheCursorStands) {
  runUntilKeysRunOut("\r4\r0\r27\r");
  EXPECT_EQ(row(1).substr(0, 50), "                                   1  ATLANTA BRAV") << dump();
  // The question is asked again on the next row instead of in place: 0 stands on row 14, 27 on row
  // 15, and the open question on row 16.
  EXPECT_EQ(row(14), "ENTER PLAYER TEAM NUMBER: 0");
  EXPECT_EQ(row(15), "ENTER PLAYER TEAM NUMBER: 27");
  EXPECT_EQ(row(16), "ENTER PLAYER TEAM NUMBER:");
  EXPECT_EQ(cursorRow(), 16);
}

TEST_F(PlayerUpdate, TheNewTeamIsShownThenSortedIntoPlaceAtTheEnd) {
  runUntilKeysRunOut("\r4\r21\r");
  EXPECT_EQ(row(7), kHeading) << dump();
  EXPECT_EQ(text(8, 52, 14), "ST.LOUIS CARDS");
  EXPECT_EQ(row(16), "    4 CHANGE PLAYER TEAM  ST.LOUIS CARDS");
  EXPECT_EQ(row(1), "") << "the team list is gone";

  // The first run stopped before saving, so the file still has the roster of SetUp and the whole
  // script is typed again from the browse question on.
  keys.type("\r4\r21\r5\rN\r");
  updatePlayers(session);
  PlayerRecord moved = kRoster[0];
  moved.mlbTeam = "ST.LOUIS CARDS";
  EXPECT_EQ(dir.read("TMPLAYER"), sortedFileOf(withPlayer(1, moved)));
}

TEST_F(PlayerUpdate, AHalfTeamNumberGoesToTheEvenTeam) {
  PlayerRecord moved = kRoster[4];
  moved.mlbTeam = "BALTIMORE ORIOLES";
  // Three T reach DAVIS in slot 5, and 2.5 becomes 2, Baltimore, not 3. The list expected is
  // already in team order, with DAVIS between Atlanta and California.
  runToTheEnd("T\rT\rT\r\r4\r2.5\r5\rN\r", {kRoster[0], kRoster[1], moved, kRoster[2], kRoster[3]});
}

class OtherSelection : public PlayerUpdate, public ::testing::WithParamInterface<const char*> {};

TEST_P(OtherSelection, LeadsToTheChangeMoreQuestion) {
  runUntilKeysRunOut(std::string("\r") + GetParam() + "\r");
  EXPECT_EQ(row(19), kMoreRow) << dump();
  EXPECT_EQ(cursorRow(), 19);
  EXPECT_EQ(cursorColumn(), 36);
}

// Anything but a whole 1 to 4 leads on to that question; 2.5 is not rounded to 2.
INSTANTIATE_TEST_SUITE_P(, OtherSelection, ::testing::Values("5", "6", "0", "2.5", "", "X"));

TEST_F(PlayerUpdate, LowerCaseYesEndsTheUpdateAndSaves) {
  PlayerRecord changed = kRoster[2];
  changed.positionCode = "R";
  // Just a capital Y browses again, so y ends the update like N, with BAKER's new code in the
  // file.
  runToTheEnd("N\rN\r\r2\rR\r6\ry\r", withPlayer(3, changed));
}

TEST_F(PlayerUpdate, UpperCaseYesBrowsesAgainFromTheFirstPlayer) {
  runUntilKeysRunOut("N\rN\r\r5\rY\r");
  EXPECT_EQ(text(8, 31, 5), "ADAMS") << dump();
  for (int r = 12; r <= 20; ++r) EXPECT_EQ(row(r), "") << r;
  EXPECT_EQ(row(10), kBrowsePrompt);
}

TEST_F(PlayerUpdate, ChangesMadeBeforeBrowsingAgainAreAllSaved) {
  PlayerRecord first = kRoster[0];
  first.ownerNumber = 9;
  PlayerRecord last = kRoster[4];
  last.positionCode = "I";
  // The first change stays in the table while browsing starts again, and the one save at the end
  // has both.
  runToTheEnd("\r1\r9\r5\rY\rT\rT\rT\r\r2\rI\r5\rN\r",
              {first, kRoster[1], kRoster[2], kRoster[3], last});
}

TEST_F(PlayerUpdate, NoOwnersOrNoPlayersOnFile) {
  struct Case {
    bool owners;
    const char* option;
  };
  // An empty owner file points to option 2, and an empty player file with an owner present to
  // option 3. One key leaves the message, and the player file keeps its bytes.
  for (Case c : {Case{false, "2"}, Case{true, "3"}}) {
    dir.write("OWNERMAS", c.owners ? "1,\"A\",\"1\",\"T\",0\r\n" + std::string(kOwnerTerminatorLine)
                                   : std::string(kOwnerTerminatorLine));
    dir.write("TMPLAYER", kPlayerTerminatorLine);
    keys.type(" ");
    updatePlayers(session);
    EXPECT_EQ(row(11), "         PLEASE USE OPTION " + std::string(c.option) + " IN MAIN MENU")
        << dump();
    EXPECT_EQ(dir.read("TMPLAYER"), std::string(kPlayerTerminatorLine));
    EXPECT_EQ(dir.listing(), (std::vector<std::string>{"OWNERMAS", "TMPLAYER"}));
  }
}

TEST_F(PlayerUpdate, ThroughTheMainMenu) {
  keys.type("5\rN\r\r2\rI\r5\rN\r");
  EXPECT_THROW(runMainMenu(session), KeysExhausted);
  EXPECT_EQ(row(2), "          MAIN MENU") << dump();
  PlayerRecord changed = kRoster[1];
  changed.positionCode = "I";
  // The expected file is built without a sort, as this roster is already in team order and comes
  // through the save in the same order, players of one team included.
  EXPECT_EQ(dir.read("TMPLAYER"), fileOf(withPlayer(2, changed)));
}

TEST_F(PlayerUpdate, AFailedRewriteKeepsTheFileAsItWas) {
  const std::string before = *dir.read("TMPLAYER");
  files.failWritesAfter(100);
  keys.type("5\r\r2\rI\r5\rN\r");
  EXPECT_THROW(runMainMenu(session), KeysExhausted);
  EXPECT_NE(dump().find("DISK IS, FULL"), std::string::npos) << dump();
  EXPECT_EQ(dir.read("TMPLAYER"), before);
  // The failed save must not leave a partly written file beside the two masters either.
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"OWNERMAS", "TMPLAYER"}));
}

}  // namespace
}  // namespace league::testing
