// The stats-entry run as the operator works it: the date, the browse screen, the two forms,
// the next-player question, and what every way of ending leaves on disk.
#include "stats/stats_entry.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/main_menu.h"
#include "league/record_format.h"
#include "menu/master_files.h"
#include "support/dialogue.h"
#include "support/test_session.h"

namespace league::testing {
namespace {

// Season points start at 100 and 10, so a gain credited to the wrong owner shows at once.
const OwnerRecord kAble{1, "ABLE", "555-1111", "ACES", 100};
const OwnerRecord kBaker{2, "BAKER", "555-2222", "BEARS", 10};

// One player of each code, on three teams: the staff and WHITE belong to owner 1, JONES to owner
// 2. The seven numbers are runs, hits, rbi, homeRuns, walks, atBatsOrStrikeouts and totalPoints.
const PlayerRecord kStaff{1, "P", "PITCHING STAFF", "ATLANTA BRAVES", 10, 20, 0, 0, 5, 30, 40};
const PlayerRecord kJones{2, "R", "JONES", "BOSTON RED SOX", 3, 5, 7, 1, 0, 20, 50};
const PlayerRecord kWhite{1, "I", "WHITE", "CHICAGO CUBS", 0, 0, 0, 0, 0, 0, 0};

// The prompt is 73 characters long; a space follows it, so the answer is typed from column 75.
const std::string kBrowsePromptRow =
    "<N> NEXT PLAYER  <T> TEAM NEXT <P> PREVIOUS PLAYER,<ENTER> TO INPUT STATS";
const std::string kBrowseHeadingRow =
    "   OWNER #    PLAYER CODE     PLAYER NAME               TEAM NAME";
// The form asks for hits before runs, while the record stores runs before hits. Typing 3 then 1
// therefore gives an entry line that begins 1,3.
const std::string kPitchingHeadingRow = " HITS    RUNS     BB     SO          TOTALS";
const std::string kBattingHeadingRow = "   AB     RUNS   HITS    RBI    HR    TOTALS";
const std::string kLastRecordRow = std::string(24, ' ') + "LAST RECORD";

std::string blanks(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

// The tables count from 1, so element 0 of the vector goes into slot 1 and the vector's size is
// the last slot in use.
std::string ownerBytes(const std::vector<OwnerRecord>& owners) {
  OwnerTable t;
  for (std::size_t i = 0; i < owners.size(); ++i) t[static_cast<int>(i) + 1] = owners[i];
  return ownerFileBytes(t, static_cast<int>(owners.size()));
}

// The split decides only where the lines break: player entry leaves one form and a stats-entry run
// writes the other, so a test has to name the one it expects.
std::string playerBytes(const std::vector<PlayerRecord>& players, Split split) {
  PlayerTable t;
  for (std::size_t i = 0; i < players.size(); ++i) t[static_cast<int>(i) + 1] = players[i];
  return playerFileBytes(t, static_cast<int>(players.size()), split);
}

// A roster of batters named after their slots, on the given teams in this order.
std::vector<PlayerRecord> rosterOnTeams(const std::vector<const char*>& teams) {
  std::vector<PlayerRecord> players;
  for (std::size_t i = 0; i < teams.size(); ++i)
    players.push_back(PlayerRecord{1, "R", "PLAYER " + std::to_string(i + 1), teams[i]});
  return players;
}

// Each test types a script of keys at the real run and then looks at the screen or the files. A
// script may stop short on purpose, to freeze the run at the screen under test.
class StatsEntryRun : public DialogueTest {
 protected:
  void SetUp() override {
    // The colour tests expect the run to clear and draw in these colours, so they are set before
    // it starts.
    console.setColours(kYellow, kBlue);
    writeLeague({kAble, kBaker}, {kStaff, kJones, kWhite});
  }

  // The master files as owner entry and player entry leave them.
  void writeLeague(const std::vector<OwnerRecord>& owners,
                   const std::vector<PlayerRecord>& players) {
    dir.write("OWNERMAS", ownerBytes(owners));
    dir.write("TMPLAYER", playerBytes(players, Split::kEntry));
  }

  // True when the run ended by itself; false when it was still asking as the keys ran out
  // (its channels are then closed, as the error trap would).
  bool runs(const std::string& script) {
    // A LeagueError is not caught here and reaches the caller, which the tests with failing files
    // depend on.
    keys.type(script);
    try {
      enterGameStats(session);
      return true;
    } catch (const KeysExhausted&) {
      // A test may call this several times; channels left open by a run cut short would stand in
      // the way of the next one.
      session.channels.closeAll();
      return false;
    }
  }

  // The name of the player on row 8 of the browse screen.
  std::string shownName() const {
    // The name field covers columns 31 to 51, and the team starts at 52. On a blank row
    // find_last_not_of gives npos, npos + 1 wraps to 0, and the result is an empty string.
    std::string name = text(8, 31, 21);
    return name.erase(name.find_last_not_of(' ') + 1);
  }
};

// The script gives the date, N to reach JONES, Enter to open his form, then 4 AB, 1 R, 2 H, 3 RBI,
// 1 HR, and N to stop. He scores 5 x 7 - 4 = 31, which takes his season points from 50 to 81 and
// BAKER's from 10 to 41.
TEST_F(StatsEntryRun, TwoOwnersOneBatterEnteredLeavesEveryFileByteForByte) {
  // Leftovers of an earlier run: neither the old entry nor the old date may survive.
  dir.write("TMSTATS.TMP", "2,\"R\",\"OLD\",\"X\"\r\n0,0,0,0,0,0,9\r\n");
  dir.write("DAILYTOT.TMP", "\"YESTERDAY\"\r\n0,\"\",\"\",0\r\n");
  keys.type("JUNE 5\rN\r\r4\r1\r2\r3\r1\rN\r");
  enterGameStats(session);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(dir.read("TMSTATS.TMP"),
            "2,\"R\",\"JONES\",\"BOSTON RED SOX\"\r\n"
            "1,2,3,1,0,4,31\r\n");
  EXPECT_EQ(dir.read("DAILYTOT.TMP"),
            "\"JUNE 5\"\r\n"
            "1,\"ABLE\",\"ACES\",0\r\n"
            "2,\"BAKER\",\"BEARS\",31\r\n"
            "0,\"\",\"\",0\r\n");
  EXPECT_EQ(dir.read("OWNERMAS"),
            "1,\"ABLE\",\"555-1111\",\"ACES\",100\r\n"
            "2,\"BAKER\",\"555-2222\",\"BEARS\",41\r\n"
            "0,\"\",\"\",\"\",0\r\n");
  // The staff and WHITE have no entry but are rewritten too, with their numbers unchanged and
  // split four and three.
  EXPECT_EQ(dir.read("TMPLAYER"),
            "1,\"P\",\"PITCHING STAFF\",\"ATLANTA BRAVES\"\r\n10,20,0,0\r\n5,30,40\r\n"
            "2,\"R\",\"JONES\",\"BOSTON RED SOX\"\r\n4,7,10,2\r\n0,24,81\r\n"
            "1,\"I\",\"WHITE\",\"CHICAGO CUBS\"\r\n0,0,0,0\r\n0,0,0\r\n"
            "0,\"\",\"\",\"\",0,0,0,0,0,0,0\r\n");
  EXPECT_EQ(dir.listing(),
            (std::vector<std::string>{"DAILYTOT.TMP", "OWNERMAS", "TMPLAYER", "TMSTATS.TMP"}));
  for (int r = 1; r <= kRows; ++r) EXPECT_EQ(row(r), "") << "the screen is cleared\n" << dump();
}

TEST_F(StatsEntryRun, AsksForTheDateOnRowTen) {
  // No Enter follows, so the keys run out while the date is being typed and the question is still
  // on the screen.
  EXPECT_FALSE(runs("JUNE"));
  EXPECT_EQ(row(10), "PLEASE ENTER DATE OF GAMES BEING ENTERED:  JUNE");
  EXPECT_EQ(cell(10, 1), (Cell{'P', kYellow, kBlue}));
  EXPECT_EQ(cell(25, 80), (Cell{' ', kYellow, kBlue})) << "cleared in yellow on blue";
}

TEST_F(StatsEntryRun, BrowseScreenShowsThePlayerInLightRed) {
  EXPECT_FALSE(runs("JUNE 5\r"));
  // LAST RECORD is absent because the first of three players is shown.
  EXPECT_EQ(row(2), "");
  EXPECT_EQ(row(7), kBrowseHeadingRow);
  EXPECT_EQ(row(8), blanks(6) + "1" + blanks(12) + "P" + blanks(10) + "PITCHING STAFF" + blanks(7) +
                        "ATLANTA BRAVES");
  EXPECT_EQ(row(9), "");
  EXPECT_EQ(row(10), kBrowsePromptRow);
  EXPECT_EQ(row(11), "<X> EXIT");
  for (int r : {1, 3, 4, 5, 6, 12, 15, 16, 18, 20}) EXPECT_EQ(row(r), "") << r;

  EXPECT_EQ(cell(7, 4), (Cell{'O', kYellow, kBlue}));
  // The light red covers the blanks between the fields as well as the text. The team's 14 letters
  // fill columns 52 to 65, so column 66 is the first back in yellow.
  for (int c : {1, 6, 7, 20, 31, 52, 65}) EXPECT_EQ(cell(8, c).fg, kLightRed) << c;
  EXPECT_EQ(cell(8, 66), (Cell{' ', kYellow, kBlue}));
  EXPECT_EQ(cell(10, 1).fg, kYellow);
  EXPECT_EQ(cell(11, 1).fg, kYellow);

  const Screen& screen = console.screen();
  EXPECT_EQ(screen.cursorRow(), 10);
  // The column after the 73 characters of the prompt and one space.
  EXPECT_EQ(screen.cursorColumn(), 75);
  EXPECT_EQ(screen.cursorStartLine(), 1);
  EXPECT_EQ(screen.cursorEndLine(), 31);
}

TEST_F(StatsEntryRun, LastRecordShowsOnRowTwoOnlyAtTheLastPlayer) {
  // Two N answers go from slot 1 to slot 3, the last. The second script starts a new run at slot 1
  // and adds a P, which must also take the LAST RECORD line away.
  EXPECT_FALSE(runs("JUNE 5\rN\rN\r"));
  EXPECT_EQ(shownName(), "WHITE");
  EXPECT_EQ(row(2), kLastRecordRow);
  EXPECT_EQ(row(8), blanks(6) + "1" + blanks(12) + "I" + blanks(10) + "WHITE" + blanks(16) +
                        "CHICAGO CUBS");

  EXPECT_FALSE(runs("JUNE 5\rN\rN\rP\r"));
  EXPECT_EQ(shownName(), "JONES");
  EXPECT_EQ(row(2), "");
}

// A name that runs past column 51 pushes the team onto row 9; the next player's screen
// blanks row 9 again before it draws.
TEST_F(StatsEntryRun, ALongNameSpillsOntoRowNineAndTheNextScreenBlanksIt) {
  // Thirty letters fill columns 31 to 60. Column 52 of row 8 is then already passed, so the team
  // is printed at column 52 of the next row.
  const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD";
  PlayerRecord first{1, "R", longName, "ATLANTA BRAVES"};
  writeLeague({kAble}, {first, kJones});
  EXPECT_FALSE(runs("D\r"));
  EXPECT_EQ(text(8, 31, 30), longName);
  EXPECT_EQ(row(9), blanks(51) + "ATLANTA BRAVES");
  EXPECT_FALSE(runs("D\rN\r"));
  EXPECT_EQ(row(9), "");
  EXPECT_EQ(shownName(), "JONES");
}

TEST_F(StatsEntryRun, PitchingFormShowsEachPitcherAndTheStaffsRunningTotals) {
  // The empty answer after the date opens the form of the staff, the first player. The numbers are
  // hits 3, runs 1, walks 2 and strikeouts 5: 5 x 6 - (3 + 1 + 2) = 24.
  EXPECT_FALSE(runs("D\r\r3\r1\r2\r5\r"));
  EXPECT_EQ(row(8).substr(30, 14), "PITCHING STAFF") << "the player stays in view";
  EXPECT_EQ(row(10), "");
  EXPECT_EQ(row(11), "");
  EXPECT_EQ(row(15), kPitchingHeadingRow);
  EXPECT_EQ(row(16),
            "  3" + blanks(7) + "1" + blanks(8) + "2" + blanks(6) + "5" + blanks(12) + "24");
  // After one pitcher the running totals equal his own numbers.
  EXPECT_EQ(row(18), "   3" + blanks(6) + "1" + blanks(8) + "2" + blanks(6) + "5" + blanks(12) +
                         "24" + blanks(5) + "PITCHING GRAND TOTALS");
  EXPECT_EQ(row(19), "    ANOTHER PITCHER (Y/N) ?");

  // The second pitcher (2 SO, 4 H, 3 R, 1 BB) scores 4; row 18 sums both.
  EXPECT_FALSE(runs("D\r\r3\r1\r2\r5\rY\r4\r3\r1\r2\r"));
  EXPECT_EQ(row(16),
            "  4" + blanks(7) + "3" + blanks(8) + "1" + blanks(6) + "2" + blanks(12) + "4");
  // Hits 3 + 4, runs 1 + 3, walks 2 + 1, strikeouts 5 + 2 and points 24 + 4, while row 16 holds
  // the second pitcher alone.
  EXPECT_EQ(row(18), "   7" + blanks(6) + "4" + blanks(8) + "3" + blanks(6) + "7" + blanks(12) +
                         "28" + blanks(5) + "PITCHING GRAND TOTALS");
  EXPECT_EQ(row(19), "    ANOTHER PITCHER (Y/N) ?");

  // The staff's entry done, the cursor waits on row 20 for the next-player question.
  EXPECT_FALSE(runs("D\r\r3\r1\r2\r5\rY\r4\r3\r1\r2\rN\r"));
  EXPECT_EQ(row(19), "");
  EXPECT_EQ(text(18, 39, 4), " 28 ");
  EXPECT_EQ(row(20), "    ENTER NEXT PLAYERS STATS (Y/N)?");
  // The light red of the player's row must not carry over into the form below it.
  for (int r = 15; r <= 20; ++r)
    for (int c = 1; c <= kColumns; ++c) EXPECT_EQ(cell(r, c).fg, kYellow) << r << "," << c;
}

TEST_F(StatsEntryRun, BattingFormShowsTheNumbersAndThePoints) {
  EXPECT_FALSE(runs("D\rN\r\r4\r1\r2\r3\r1\r"));
  EXPECT_EQ(shownName(), "JONES");
  EXPECT_EQ(row(15), kBattingHeadingRow);
  // The hits, runs, RBI and homer make 7, times 5 is 35, less 4 at-bats leaves 31.
  EXPECT_EQ(row(16), "    4" + blanks(6) + "1" + blanks(6) + "2" + blanks(7) + "3" + blanks(6) +
                         "1" + blanks(6) + "31");
  EXPECT_EQ(row(20), "    ENTER NEXT PLAYERS STATS (Y/N)?");
  // The entry is on disk before the question; the season files wait for the end of the run.
  EXPECT_EQ(dir.read("TMSTATS.TMP"), "2,\"R\",\"JONES\",\"BOSTON RED SOX\"\r\n1,2,3,1,0,4,31\r\n");
  // Checked while the run waits at the question: the owner's gain is still in memory alone.
  EXPECT_EQ(dir.read("OWNERMAS"), ownerBytes({kAble, kBaker}));
  EXPECT_EQ(dir.read("DAILYTOT.TMP"), std::nullopt);
}

// A refused number is asked again where it was typed. Every field but the first of the
// pitching form blanks two places before each asking.
TEST_F(StatsEntryRun, ARefusedNumberIsAskedAgainInPlace) {
  EXPECT_FALSE(runs("D\rN\r\r1001\r"));
  // 1001 was typed from column 5; blanking two places wipes its first two digits and leaves 01
  // behind, with the cursor back at the start.
  EXPECT_EQ(text(16, 5, 4), "  01");
  EXPECT_EQ(console.screen().cursorRow(), 16);
  EXPECT_EQ(console.screen().cursorColumn(), 5);

  EXPECT_FALSE(runs("D\r\r1001\r"));
  // The first pitching field is not blanked, so the refused 1001 stays whole under the cursor.
  EXPECT_EQ(text(16, 3, 4), "1001");
  EXPECT_EQ(console.screen().cursorColumn(), 3);

  EXPECT_FALSE(runs("D\r\r3\r1001\r"));
  // The second pitching field starts at column 11 and does blank its two places.
  EXPECT_EQ(text(16, 11, 4), "  01");
}

// The dates show how the answer is read: quotes keep a comma, without them the text ends at the
// comma, leading blanks are dropped and trailing ones kept, and Enter alone gives an empty date.
TEST_F(StatsEntryRun, ExitAtOnceRewritesTheFilesUnchangedWithTheDayAtNought) {
  struct Case {
    const char* typed;
    const char* dateText;
  };
  const Case cases[] = {
      {"JUNE 5\rX\r", "\"JUNE 5\""},
      {"\"JUNE 5, 1991\"\rx\r", "\"JUNE 5, 1991\""},
      {"JUNE 5, 1991\rX\r", "\"JUNE 5\""},
      {"  JUNE 5  \rx\r", "\"JUNE 5  \""},
      {"\rX\r", "\"\""},
  };
  for (const Case& c : cases) {
    // The run before this one left TMPLAYER in the other line split, so each case starts from
    // files written afresh.
    writeLeague({kAble, kBaker}, {kStaff, kJones, kWhite});
    dir.write("TMSTATS.TMP", "1,\"P\",\"PITCHING STAFF\",\"X\"\r\n1,2,0,0,3,4,5\r\n");
    // Points of an earlier day still in memory; the zeros expected in DAILYTOT.TMP prove that the
    // run clears them.
    session.dailyOwnerPoints[1] = 12;
    session.dailyOwnerPoints[2] = -3;
    EXPECT_TRUE(runs(c.typed)) << c.typed;
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(dir.read("TMSTATS.TMP"), "") << c.typed;
    EXPECT_EQ(dir.read("DAILYTOT.TMP"), std::string(c.dateText) +
                                            "\r\n1,\"ABLE\",\"ACES\",0\r\n"
                                            "2,\"BAKER\",\"BEARS\",0\r\n0,\"\",\"\",0\r\n")
        << c.typed;
    EXPECT_EQ(dir.read("OWNERMAS"), ownerBytes({kAble, kBaker}));
    // The same players, now with the line split of a stats-entry run.
    EXPECT_EQ(dir.read("TMPLAYER"), playerBytes({kStaff, kJones, kWhite}, Split::kUpdate));
  }
}

// Keys at the first and at the last of three players of three teams.
TEST_F(StatsEntryRun, EveryBrowseKeyAtTheFirstAndTheLastPlayer) {
  // What the answer leads to: another browse screen, the entry form of the player shown, or the
  // end of the run.
  enum class Then { kShows, kForm, kEnds };
  struct Case {
    const char* before;
    const char* answer;
    Then then;
    const char* player;
  };
  // At the first player P stays put, and at the last N stays put while T ends the run. The
  // commands are single letters in either case; longer answers such as NO or XX, other letters and
  // Enter alone open the form.
  const Case cases[] = {
      {"", "N", Then::kShows, "JONES"},
      {"", "n", Then::kShows, "JONES"},
      {"", "T", Then::kShows, "JONES"},
      {"", "t", Then::kShows, "JONES"},
      {"", "P", Then::kShows, "PITCHING STAFF"},
      {"", "p", Then::kShows, "PITCHING STAFF"},
      {"", "X", Then::kEnds, ""},
      {"", "x", Then::kEnds, ""},
      {"", "", Then::kForm, "PITCHING STAFF"},
      {"", "NO", Then::kForm, "PITCHING STAFF"},
      {"", "XX", Then::kForm, "PITCHING STAFF"},
      {"", "Y", Then::kForm, "PITCHING STAFF"},
      {"", "1", Then::kForm, "PITCHING STAFF"},
      {"N\rN\r", "N", Then::kShows, "WHITE"},
      {"N\rN\r", "n", Then::kShows, "WHITE"},
      {"N\rN\r", "T", Then::kEnds, ""},
      {"N\rN\r", "t", Then::kEnds, ""},
      {"N\rN\r", "P", Then::kShows, "JONES"},
      {"N\rN\r", "p", Then::kShows, "JONES"},
      {"N\rN\r", "X", Then::kEnds, ""},
      {"N\rN\r", "x", Then::kEnds, ""},
      {"N\rN\r", "NO", Then::kForm, "WHITE"},
  };
  for (const Case& c : cases) {
    const std::string label = std::string(c.before) + c.answer;
    // The file must be gone before each case, or one written by an earlier case would pass for
    // proof that this run reached its end.
    std::remove(dir.file("DAILYTOT.TMP").c_str());
    const bool ended = runs(std::string("D\r") + c.before + c.answer + "\r");
    // The checks below read a different screen for each outcome, so a wrong outcome stops the test
    // here.
    ASSERT_EQ(ended, c.then == Then::kEnds) << label << "\n" << dump();
    switch (c.then) {
      case Then::kEnds:
        EXPECT_TRUE(keys.empty()) << label;
        EXPECT_TRUE(dir.read("DAILYTOT.TMP")) << label;
        break;
      case Then::kShows:
        EXPECT_EQ(shownName(), c.player) << label;
        // Nothing blanks the place of the answer: the last one stays behind the prompt.
        EXPECT_EQ(row(10), kBrowsePromptRow + " " + c.answer) << label;
        EXPECT_EQ(row(2), shownName() == "WHITE" ? kLastRecordRow : "") << label;
        break;
      case Then::kForm:
        EXPECT_EQ(shownName(), c.player) << label;
        // Which form opens depends on the player: the staff gets the pitching headings, JONES and
        // WHITE the batting ones.
        EXPECT_EQ(row(15),
                  shownName() == "PITCHING STAFF" ? kPitchingHeadingRow : kBattingHeadingRow)
            << label;
        EXPECT_EQ(row(10), "") << label;
        break;
    }
  }
}

// With teams a, a, b, b, b, c, a T at slot 1 or 2 stops at slot 3, and a T at slot 3, 4 or 5 stops
// at slot 6. Another T at slot 6, the last, ends the run.
TEST_F(StatsEntryRun, TeamNextStopsAtTheFirstPlayerOfAnotherTeamOrAtTheLast) {
  struct Case {
    std::vector<const char*> teams;
    const char* typed;
    const char* shown;  // nullptr: the run has ended
  };
  const char* a = "ATLANTA BRAVES";
  const char* b = "BOSTON RED SOX";
  const char* c = "CHICAGO CUBS";
  const Case cases[] = {
      {{a, a, b, b, b, c}, "T\r", "PLAYER 3"},
      {{a, a, b, b, b, c}, "N\rT\r", "PLAYER 3"},
      {{a, a, b, b, b, c}, "T\rT\r", "PLAYER 6"},
      {{a, a, b, b, b, c}, "T\rN\rT\r", "PLAYER 6"},
      {{a, a, b, b, b, c}, "T\rT\rP\rT\r", "PLAYER 6"},
      {{a, a, b, b, b, c}, "T\rT\rT\r", nullptr},
      // A team that runs to the end of the roster: T stops on the last player.
      {{a, b, b}, "T\r", "PLAYER 2"},
      {{a, b, b}, "T\rT\r", "PLAYER 3"},
      {{a, b, b}, "T\rT\rT\r", nullptr},
      {{a, a, a}, "T\r", "PLAYER 3"},
      {{a}, "T\r", nullptr},
  };
  for (const Case& k : cases) {
    // The players are named after their slots, so the name on the screen tells where T stopped.
    writeLeague({kAble}, rosterOnTeams(k.teams));
    const bool ended = runs(std::string("D\r") + k.typed);
    if (k.shown == nullptr) {
      EXPECT_TRUE(ended) << k.typed << " over " << k.teams.size();
      EXPECT_TRUE(keys.empty());
    } else {
      ASSERT_FALSE(ended) << k.typed << " over " << k.teams.size();
      EXPECT_EQ(shownName(), k.shown) << k.typed << " over " << k.teams.size();
    }
  }
}

TEST_F(StatsEntryRun, APlayerEnteredTwiceCountsBothEntries) {
  // Y after the first entry moves on to WHITE, P goes back to JONES, and Enter opens his form
  // again. The second entry has 2 at-bats and 1 hit: 5 - 2 = 3 points.
  keys.type("D\rN\r\r4\r1\r2\r3\r1\rY\rP\r\r2\r0\r1\r0\r0\rN\r");
  enterGameStats(session);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(dir.read("TMSTATS.TMP"),
            "2,\"R\",\"JONES\",\"BOSTON RED SOX\"\r\n1,2,3,1,0,4,31\r\n"
            "2,\"R\",\"JONES\",\"BOSTON RED SOX\"\r\n0,1,0,0,0,2,3\r\n");
  // The expected record adds both entries: hits 2 + 1, at-bats 4 + 2, points 31 + 3 = 34. BAKER
  // gains the same 34, and the stats file keeps two separate entries.
  PlayerRecord jones = kJones;
  jones.runs += 1;
  jones.hits += 3;
  jones.rbi += 3;
  jones.homeRuns += 1;
  jones.atBatsOrStrikeouts += 6;
  jones.totalPoints += 34;
  EXPECT_EQ(dir.read("TMPLAYER"), playerBytes({kStaff, jones, kWhite}, Split::kUpdate));
  OwnerRecord baker = kBaker;
  baker.seasonPoints += 34;
  EXPECT_EQ(dir.read("OWNERMAS"), ownerBytes({kAble, baker}));
  EXPECT_EQ(dir.read("DAILYTOT.TMP"),
            "\"D\"\r\n1,\"ABLE\",\"ACES\",0\r\n2,\"BAKER\",\"BEARS\",34\r\n0,\"\",\"\",0\r\n");
}

// N in either case ends the run; NO, X and Enter alone count as yes, just as Y does.
TEST_F(StatsEntryRun, OnlyNToTheNextPlayerQuestionEndsTheRun) {
  struct Case {
    const char* answer;
    bool ends;
  };
  for (const Case& c : {Case{"N", true}, Case{"n", true}, Case{"Y", false}, Case{"y", false},
                        Case{"", false}, Case{"NO", false}, Case{"X", false}}) {
    // The staff is entered with one strikeout and nothing else, worth 6 points. The first N
    // refuses another pitcher; the answer under test follows it.
    const bool ended = runs(std::string("D\r\r0\r0\r0\r1\rN\r") + c.answer + "\r");
    ASSERT_EQ(ended, c.ends) << c.answer;
    if (c.ends) {
      EXPECT_TRUE(keys.empty());
      EXPECT_EQ(dir.read("TMSTATS.TMP"),
                "1,\"P\",\"PITCHING STAFF\",\"ATLANTA BRAVES\"\r\n0,0,0,0,0,1,6\r\n");
    } else {
      // A cleared screen and the next player's browse screen.
      EXPECT_EQ(shownName(), "JONES") << c.answer;
      // These are the rows of the entry form, so nothing of it may remain on the next browse
      // screen.
      for (int r : {15, 16, 18, 19, 20}) EXPECT_EQ(row(r), "") << c.answer << " row " << r;
      EXPECT_EQ(row(10), kBrowsePromptRow);
    }
  }
}

// The finished entry of the last player ends the run without the next-player question.
TEST_F(StatsEntryRun, AFullRosterOfTwoHundredIsEnteredToTheLastPlayer) {
  std::vector<OwnerRecord> owners;
  for (int t = 1; t <= kMaxOwners; ++t)
    owners.push_back(OwnerRecord{float(t), "OWNER " + std::to_string(t), "", "TEAM", 0});
  std::vector<PlayerRecord> players;
  // Owner numbers go round from 1 to kMaxOwners and start again, so each owner gets the same
  // number of players. The team changes after each eight players.
  for (int i = 1; i <= kMaxPlayers; ++i)
    players.push_back(PlayerRecord{float((i - 1) % kMaxOwners + 1), "R",
                                   "PLAYER " + std::to_string(i),
                                   "TEAM " + std::to_string(100 + (i - 1) / 8)});
  writeLeague(owners, players);

  std::string script = "D\r";
  // Each batter types five ones. The last one's script has no answer after them; if the run did
  // ask the question, the keys would run out and runs would return false.
  for (int i = 1; i <= kMaxPlayers; ++i)
    script += i < kMaxPlayers ? "\r1\r1\r1\r1\r1\rY\r" : "\r1\r1\r1\r1\r1\r";
  EXPECT_TRUE(runs(script));
  EXPECT_TRUE(keys.empty());

  std::string stats;
  for (PlayerRecord& p : players) {
    stats += RecordLine().number(p.ownerNumber).text("R").text(p.playerName).text(p.mlbTeam).end();
    // Four scoring numbers of 1 make 20 points, less 1 at-bat leaves 19. Walks stay 0 because the
    // batting form does not ask for them.
    stats += "1,1,1,1,0,1,19\r\n";
    p.runs = p.hits = p.rbi = p.homeRuns = p.atBatsOrStrikeouts = 1;
    p.totalPoints = 19;
  }
  EXPECT_EQ(dir.read("TMSTATS.TMP"), stats);
  EXPECT_EQ(dir.read("TMPLAYER"), playerBytes(players, Split::kUpdate));
  std::string daily = "\"D\"\r\n";
  for (OwnerRecord& o : owners) {
    // Ten players at 19 points each give an owner 190. Season points started at 0, so the season
    // figure is the same.
    daily += RecordLine().number(o.teamNumber).text(o.ownerName).text(o.teamName).number(190).end();
    o.seasonPoints = 190;
  }
  EXPECT_EQ(dir.read("DAILYTOT.TMP"), daily + "0,\"\",\"\",0\r\n");
  EXPECT_EQ(dir.read("OWNERMAS"), ownerBytes(owners));
}

TEST_F(StatsEntryRun, PlayerTwoHundredIsBrowsedEnteredAndWrittenBack) {
  std::vector<PlayerRecord> players;
  for (int i = 1; i <= kMaxPlayers; ++i)
    players.push_back(PlayerRecord{2, "R", "PLAYER " + std::to_string(i), "SAME TEAM"});
  writeLeague({kAble, kBaker}, players);
  std::string script = "D\r";
  // One N fewer than there are players reaches the last slot from slot 1. The further N typed in
  // the first run must stay there.
  for (int i = 1; i < kMaxPlayers; ++i) script += "N\r";
  EXPECT_FALSE(runs(script + "N\r"));
  EXPECT_EQ(shownName(), "PLAYER 200");
  EXPECT_EQ(row(2), kLastRecordRow);

  // A new run starts at slot 1 again, so the whole walk is repeated before Enter opens the last
  // player's form.
  EXPECT_TRUE(runs(script + "\r4\r1\r2\r3\r1\r"));
  EXPECT_TRUE(keys.empty());
  players.back().runs = 1;
  players.back().hits = 2;
  players.back().rbi = 3;
  players.back().homeRuns = 1;
  players.back().atBatsOrStrikeouts = 4;
  players.back().totalPoints = 31;
  EXPECT_EQ(dir.read("TMPLAYER"), playerBytes(players, Split::kUpdate));
}

// The run loads the owners before it opens the stats file, so an empty owner file ends it while
// the old entries are still intact.
TEST_F(StatsEntryRun, NoOwnersOnFileTouchesNoFile) {
  startEmptyLeague();
  dir.write("TMSTATS.TMP", "OLD ENTRIES");
  dir.write("DAILYTOT.TMP", "OLD TOTALS");
  // The last Enter is the key that answers the message.
  EXPECT_TRUE(runs("D\r\r"));
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(row(10), "         THERE ARE NO RECORDS");
  EXPECT_EQ(row(11), "         PLEASE USE OPTION 2 IN MAIN MENU");
  EXPECT_EQ(row(12), "         HIT ANY KEY TO RETURN TO MAIN MENU");
  EXPECT_EQ(dir.read("TMSTATS.TMP"), "OLD ENTRIES");
  EXPECT_EQ(dir.read("DAILYTOT.TMP"), "OLD TOTALS");
  EXPECT_EQ(dir.read("OWNERMAS"), std::string(kOwnerTerminatorLine));
  EXPECT_EQ(dir.read("TMPLAYER"), std::string(kPlayerTerminatorLine));
  EXPECT_EQ(dir.listing().size(), 4u);
}

// The owners load, the stats file is created empty, and then the empty roster ends the run. The
// old entries are therefore lost, but no rewrite takes place.
TEST_F(StatsEntryRun, OwnersButNoPlayersEmptiesOnlyTheStatsFile) {
  dir.write("TMPLAYER", kPlayerTerminatorLine);
  dir.write("TMSTATS.TMP", "OLD ENTRIES");
  dir.write("DAILYTOT.TMP", "OLD TOTALS");
  // The X stands for any key and needs no Enter after it.
  EXPECT_TRUE(runs("D\rX"));
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(row(10), "         THERE ARE NO RECORDS");
  EXPECT_EQ(row(11), "         PLEASE USE OPTION 3 IN MAIN MENU");
  EXPECT_EQ(dir.read("TMSTATS.TMP"), "");
  EXPECT_EQ(dir.read("DAILYTOT.TMP"), "OLD TOTALS");
  EXPECT_EQ(dir.read("OWNERMAS"), ownerBytes({kAble, kBaker}));
  // This early ending does not pass through the rewrite, so the channel of the stats file has to
  // be closed on its own way out.
  for (const DataFile& f : {kOwnerMaster, kPlayerMaster, kStatsFile, kDailyTotalsFile})
    EXPECT_FALSE(session.channels.isOpen(f)) << f.name;
}

TEST_F(StatsEntryRun, AMissingMasterFileGoesToTheNoFilesScreen) {
  std::remove(dir.file("OWNERMAS").c_str());
  // Run from the main menu, because its error trap is what draws this screen; 6 chooses stats
  // entry. The trap then waits for a key that the script does not have.
  keys.type("6\rD\r");
  EXPECT_THROW(runMainMenu(session), KeysExhausted);
  EXPECT_EQ(row(10), "         THERE ARE NO FILES") << dump();
  EXPECT_EQ(dir.read("TMSTATS.TMP"), std::nullopt) << "no file is touched before the owners";

  // Puts OWNERMAS back, so that the second half fails at the players instead.
  writeLeague({kAble}, {kJones});
  std::remove(dir.file("TMPLAYER").c_str());
  dir.write("TMSTATS.TMP", "OLD ENTRIES");
  keys.type("6\rD\r");
  EXPECT_THROW(runMainMenu(session), KeysExhausted);
  EXPECT_EQ(row(10), "         THERE ARE NO FILES") << dump();
  EXPECT_EQ(dir.read("TMSTATS.TMP"), "") << "emptied before the players are read";
  EXPECT_EQ(dir.read("OWNERMAS"), ownerBytes({kAble}));
}

// Every file operation of a run with two entries fails in turn. Up to the moment the new
// files go in place, every season file stays as it was and TMSTATS.TMP keeps the entries
// appended before the failure. The three new files go in place one after the other, last of
// all; a failure between those renames leaves the files already renamed new, each file
// always whole.
TEST_F(StatsEntryRun, AFailureAtAnyFileOperationLeavesEverySeasonFileAsItWas) {
  const std::string oldOwners = ownerBytes({kAble, kBaker});
  const std::string oldPlayers = playerBytes({kStaff, kJones, kWhite}, Split::kEntry);
  const std::string oldDaily = "\"YESTERDAY\"\r\n0,\"\",\"\",0\r\n";
  const std::string oldStats = "OLD ENTRIES";
  // The staff is entered with one pitcher, N declines another and Y moves on to JONES; his batting
  // entry follows, and N ends the run. That makes two appends before the rewrite.
  const std::string script = "D\r\r3\r1\r2\r5\rN\rY\r\r4\r1\r2\r3\r1\rN\r";
  auto oldFiles = [&] {
    dir.write("OWNERMAS", oldOwners);
    dir.write("TMPLAYER", oldPlayers);
    dir.write("DAILYTOT.TMP", oldDaily);
    dir.write("TMSTATS.TMP", oldStats);
  };

  oldFiles();
  // A run without faults counts the file operations and records the new contents; the loop below
  // then fails each operation in turn.
  const int before = files.calls();
  ASSERT_TRUE(runs(script));
  const int calls = files.calls() - before;
  const std::string newOwners = *dir.read("OWNERMAS");
  const std::string newDaily = *dir.read("DAILYTOT.TMP");
  const std::string newStats = *dir.read("TMSTATS.TMP");
  // An entry is two lines, so the first one ends just after the second line end.
  const std::string firstEntry =
      newStats.substr(0, newStats.find("\r\n", newStats.find("\r\n") + 2) + 2);
  // If old and new were equal, the checks below could not tell them apart.
  ASSERT_NE(newOwners, oldOwners);
  ASSERT_LT(firstEntry.size(), newStats.size());

  for (int errorNumber : {kErrDiskFull, kErrWriteProtected, kErrDiskNotReady}) {
    for (int n = 1; n <= calls; ++n) {
      oldFiles();
      while (!keys.empty()) keys.waitKey();
      // The count starts from this call, so n = 1 is the first file operation of the run about to
      // start.
      files.failCall(n, errorNumber);
      keys.type(script);
      try {
        enterGameStats(session);
        ADD_FAILURE() << "call " << n << " did not fail";
      } catch (const LeagueError& e) {
        EXPECT_EQ(e.number, errorNumber) << "call " << n;
      }
      // The run is called directly, without the main menu's trap, so its channels are closed here
      // before the files are examined.
      session.channels.closeAll();
      files.clearFaults();

      const int fromTheEnd = calls - n;  // 0: the last rename, TMPLAYER's
      EXPECT_EQ(dir.read("TMPLAYER"), oldPlayers) << "call " << n;
      EXPECT_EQ(dir.read("OWNERMAS"), fromTheEnd == 0 ? newOwners : oldOwners) << "call " << n;
      // The renames go DAILYTOT.TMP, OWNERMAS, TMPLAYER. If the last fails, the first two are new;
      // if the one before it fails, only DAILYTOT.TMP is new; any earlier failure leaves all three
      // old.
      EXPECT_EQ(dir.read("DAILYTOT.TMP"), fromTheEnd <= 1 ? newDaily : oldDaily) << "call " << n;
      const std::string stats = *dir.read("TMSTATS.TMP");
      // The four states in order: not yet created anew, emptied, one entry appended, both
      // appended. Half an entry is not among them.
      EXPECT_TRUE(stats == oldStats || stats == "" || stats == firstEntry || stats == newStats)
          << "call " << n << ": " << stats;
      EXPECT_EQ(dir.listing(),
                (std::vector<std::string>{"DAILYTOT.TMP", "OWNERMAS", "TMPLAYER", "TMSTATS.TMP"}))
          << "call " << n;
    }
  }

  // Nothing was left open: the next run goes through.
  oldFiles();
  while (!keys.empty()) keys.waitKey();
  EXPECT_TRUE(runs(script));
  EXPECT_EQ(dir.read("OWNERMAS"), newOwners);
  EXPECT_EQ(dir.read("TMSTATS.TMP"), newStats);
}

TEST_F(StatsEntryRun, AFullDiskAtTheEndShowsTheTrapsScreenAndTheDayCanBeEnteredAgain) {
  const std::string oldOwners = *dir.read("OWNERMAS");
  const std::string oldPlayers = *dir.read("TMPLAYER");
  const std::string entry = "2,\"R\",\"JONES\",\"BOSTON RED SOX\"\r\n1,2,3,1,0,4,31\r\n";
  // Room for the entry and not one byte more.
  files.failWritesAfter(entry.size());
  keys.type("6\rD\rN\r\r4\r1\r2\r3\r1\rN\r");
  EXPECT_THROW(runMainMenu(session), KeysExhausted);
  EXPECT_EQ(row(10), "         DISK IS, FULL YOU") << dump();
  EXPECT_EQ(row(14), "         PRESS ANY KEY TO CONTINUE");
  EXPECT_EQ(dir.read("OWNERMAS"), oldOwners);
  EXPECT_EQ(dir.read("TMPLAYER"), oldPlayers);
  // SetUp writes no DAILYTOT.TMP and the failed rewrite must not leave a new one.
  EXPECT_EQ(dir.read("DAILYTOT.TMP"), std::nullopt);
  EXPECT_EQ(dir.read("TMSTATS.TMP"), entry);

  // The trap closed every channel, so the day can simply be entered again.
  files.clearFaults();
  // The same day again; the 9 at the end leaves the main menu, so this time runMainMenu returns.
  keys.type("6\rD\rN\r\r4\r1\r2\r3\r1\rN\r9\r");
  runMainMenu(session);
  EXPECT_TRUE(keys.empty());
  OwnerRecord baker = kBaker;
  // The 31 points count once, not twice: the failed run's gain never reached OWNERMAS, and the new
  // run loads its owners from there. The stats file likewise holds one entry, as it was emptied
  // again.
  baker.seasonPoints += 31;
  EXPECT_EQ(dir.read("OWNERMAS"), ownerBytes({kAble, baker}));
  EXPECT_EQ(dir.read("TMSTATS.TMP"), entry);
}

// OWNERMAS and DAILYTOT.TMP are opened before the screen changes: a disk that refuses them
// leaves the run's last screen for the error trap, without a "WRITING TO FILES" that writes
// nothing.
TEST_F(StatsEntryRun, TheWritingMessageFollowsTheOpeningOfTheOwnerFiles) {
  // Measures how many file operations come before the browse screen. The next one after X is the
  // first of the rewrite, the opening of OWNERMAS.
  const int before = files.calls();
  ASSERT_FALSE(runs("D\r"));
  const int callsToTheBrowseScreen = files.calls() - before;
  files.failCall(callsToTheBrowseScreen + 1, kErrWriteProtected);
  try {
    runs("D\rX\r");
    ADD_FAILURE() << "the opening of OWNERMAS did not fail";
  } catch (const LeagueError& e) {
    EXPECT_EQ(e.number, kErrWriteProtected);
  }
  session.channels.closeAll();
  // The prompt and the typed X are still on row 10, where the writing message would have replaced
  // them.
  EXPECT_EQ(row(10), kBrowsePromptRow + " X") << dump();
  EXPECT_EQ(shownName(), "PITCHING STAFF");
  EXPECT_EQ(dir.read("OWNERMAS"), ownerBytes({kAble, kBaker}));
}

// The terminal is drawn only when a key is read, so the two progress lines of the run must
// send the screen themselves, or the operator never sees them.
TEST(StatsEntryProgress, ReadingAndWritingFilesReachTheTerminal) {
  // Keeps row 10 of each screen sent to the display, in order and without trailing blanks, so that
  // messages soon overwritten can still be found.
  struct RowTenWatch : Display {
    std::vector<std::string> seen;
    void show(const Screen& s) override {
      std::string row = s.rowText(10);
      seen.push_back(row.erase(row.find_last_not_of(' ') + 1));
    }
  };
  TempDir dir;
  dir.write("OWNERMAS", ownerBytes({kAble, kBaker}));
  dir.write("TMPLAYER", playerBytes({kStaff, kJones, kWhite}, Split::kEntry));
  PosixFileStore files(dir.path());
  // The script ends the run at once with X, which passes through both the loading and the
  // rewriting of the files.
  TestSession<ScriptedKeys, RowTenWatch> t(files, "D\rX\r");
  const RowTenWatch& watch = t.display;
  enterGameStats(t.session);

  const auto reading =
      std::find(watch.seen.begin(), watch.seen.end(), blanks(24) + "READING FILES");
  const auto browsing = std::find(watch.seen.begin(), watch.seen.end(), kBrowsePromptRow);
  const auto writing =
      std::find(watch.seen.begin(), watch.seen.end(), blanks(9) + "WRITING TO FILES");
  // A text not found gives end(), so these two comparisons also fail when the reading line or the
  // browse prompt is missing. A missing writing line would satisfy them, which is why it is
  // checked separately.
  EXPECT_LT(reading, browsing);
  EXPECT_LT(browsing, writing);
  EXPECT_NE(writing, watch.seen.end());
}

}  // namespace
}  // namespace league::testing
