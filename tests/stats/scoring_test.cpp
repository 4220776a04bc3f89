// The scoring rules as the operator meets them: one roster entry, its numbers typed on the
// form the rule chooses, and what reaches the per-day files and the season totals.
#include "stats/scoring.h"

#include <cctype>

#include "league/record_format.h"
#include "menu/master_files.h"
#include "stats/stats_entry.h"
#include "support/dialogue.h"

namespace league::testing {
namespace {

// A row gives the roster entry and the keystrokes, and its other fields say what the run must
// leave behind. Scoring puts that entry on disk as the only player, types the keys through
// enterGameStats, then reads the files back and compares them with the row. A new scoring rule
// needs only a new row, as long as one player can show it.
struct ScoringCase {
  const char* name;
  float ownerNumber;
  const char* positionCode;
  const char* playerName;
  // The form's keys, after the date and the Enter that opens the form.
  const char* typed;
  // The entry's seven numbers as TMSTATS.TMP holds them: runs, hits, rbi, homeRuns, walks,
  // atBatsOrStrikeouts, points.
  const char* entryLine;
  // What the run must add to each owner's season total, and also the exact figure on that owner's
  // line of the day's file.
  float owner1Gain;
  float owner2Gain;
};

// A pitcher's keys run hits, runs, walks, strikeouts and score 6 x SO - (H + R + BB): 3, 1, 2, 5
// gives 30 - 6 = 24. A batter's run at-bats, runs, hits, RBI, home runs and score 5 x (R + H + RBI
// + HR) - AB: 4, 1, 2, 3, 1 gives 35 - 4 = 31. The entry line has its own order, so those
// pitcher's keys become 1,3,0,0,2,5,24. A refused number costs one more answer in the keys and
// leaves no trace in the line.
const ScoringCase kCases[] = {
    {"a pitcher: 5 SO, 3 H, 1 R, 2 BB scores 30 - 6", 1, "P", "PITCHING STAFF", "3\r1\r2\r5\rN\r",
     "1,3,0,0,2,5,24", 24, 0},
    {"a batter: 4 AB, 1 R, 2 H, 3 RBI, 1 HR scores 5 x 7 - 4", 2, "R", "JONES", "4\r1\r2\r3\r1\r",
     "1,2,3,1,0,4,31", 0, 31},
    {"four at-bats and nothing else lower every total", 2, "R", "JONES", "4\r\r\r\r\r",
     "0,0,0,0,0,4,-4", 0, -4},
    {"a staff of two pitchers is credited 24 + 4 once", 1, "P", "PITCHING STAFF",
     "3\r1\r2\r5\rY\r4\r3\r1\r2\rN\r", "4,7,0,0,3,7,28", 28, 0},
    {"a lower-case y ends the staff's entry", 1, "P", "PITCHING STAFF", "3\r1\r2\r5\ry\r",
     "1,3,0,0,2,5,24", 24, 0},
    {"any other answer ends the staff's entry", 1, "P", "PITCHING STAFF", "3\r1\r2\r5\rYES\r",
     "1,3,0,0,2,5,24", 24, 0},
    {"a pitcher may lose points", 1, "P", "PITCHING STAFF", "5\r5\r5\r0\r\r", "5,5,0,0,5,0,-15",
     -15, 0},
    {"-50 and 1000 are accepted", 2, "R", "JONES", "-50\r1000\r0\r0\r0\r", "1000,0,0,0,0,-50,5050",
     0, 5050},
    {"outside -50 to 1000 is asked again, batting", 2, "R", "JONES",
     "1001\r-51\r4\r-50.5\r1000.5\r1\r2\r3\r1E4\r1\r", "1,2,3,1,0,4,31", 0, 31},
    {"outside -50 to 1000 is asked again, pitching", 1, "P", "PITCHING STAFF",
     "1001\r3\r-51\r1\r99999\r2\r1000.5\r5\rN\r", "1,3,0,0,2,5,24", 24, 0},
    {"999.5 is accepted and scored as typed", 2, "R", "JONES", "0\r999.5\r0\r0\r0\r",
     "999.5,0,0,0,0,0,4997.5", 0, 4997.5f},
    {"letters and Enter alone give 0", 2, "R", "JONES", "ABC\r\r2X\r\r\r", "0,2,0,0,0,0,10", 0, 10},
    {"code I gains the player's points, never the owner's", 2, "I", "WHITE", "4\r1\r2\r3\r1\r",
     "1,2,3,1,0,4,31", 0, 0},
    {"a P of another name is a batter, its at-bats in atBatsOrStrikeouts", 1, "P", "SMITH",
     "4\r1\r2\r3\r1\r", "1,2,3,1,0,4,31", 31, 0},
    {"a staff must be named exactly", 1, "P", "PITCHING STAFF ", "4\r1\r2\r3\r1\r",
     "1,2,3,1,0,4,31", 31, 0},
    {"a staff must have code P exactly", 1, "p", "PITCHING STAFF", "4\r1\r2\r3\r1\r",
     "1,2,3,1,0,4,31", 31, 0},
    {"code R named PITCHING STAFF is a batter", 1, "R", "PITCHING STAFF", "4\r1\r2\r3\r1\r",
     "1,2,3,1,0,4,31", 31, 0},
    {"code I named PITCHING STAFF is a batter", 1, "I", "PITCHING STAFF", "4\r1\r2\r3\r1\r",
     "1,2,3,1,0,4,31", 0, 0},
    // An owner slot is the owner number rounded half to even.
    {"owner number 2.5 credits owner 2", 2.5f, "R", "JONES", "4\r1\r2\r3\r1\r", "1,2,3,1,0,4,31", 0,
     31},
    {"owner number 1.5 credits owner 2", 1.5f, "R", "JONES", "4\r1\r2\r3\r1\r", "1,2,3,1,0,4,31", 0,
     31},
    // Numbers that name no owner on file: the player keeps his points, no owner gains.
    {"an owner not on file", 3, "R", "JONES", "4\r1\r2\r3\r1\r", "1,2,3,1,0,4,31", 0, 0},
    {"owner number 21", 21, "R", "JONES", "4\r1\r2\r3\r1\r", "1,2,3,1,0,4,31", 0, 0},
    {"owner number 25", 25, "R", "JONES", "4\r1\r2\r3\r1\r", "1,2,3,1,0,4,31", 0, 0},
    {"a negative owner number", -3, "R", "JONES", "4\r1\r2\r3\r1\r", "1,2,3,1,0,4,31", 0, 0},
    {"a huge owner number", 1e30f, "P", "PITCHING STAFF", "3\r1\r2\r5\rN\r", "1,3,0,0,2,5,24", 0,
     0},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScoringCase; without it a failing row would be shown as raw bytes.
void PrintTo(const ScoringCase& c, std::ostream* os) {
  *os << c.name;
}

class Scoring : public DialogueTest, public ::testing::WithParamInterface<ScoringCase> {
 protected:
  // Two different non-zero seasons, so that points which replace the old total or go to the other
  // owner give a wrong sum: 24 for owner 1 must leave 124 and 10.
  static constexpr float kOwner1Season = 100;
  static constexpr float kOwner2Season = 10;

  // The seven season numbers all differ, so that a mix-up of two fields shows in the comparison.
  PlayerRecord playerOnFile() const {
    const ScoringCase& c = GetParam();
    return PlayerRecord{
        c.ownerNumber, c.positionCode, c.playerName, "BOSTON RED SOX", 10, 20, 30, 40, 50, 60, 70};
  }

  void SetUp() override {
    OwnerTable owners;
    owners[1] = OwnerRecord{1, "ABLE", "555-1111", "ACES", kOwner1Season};
    owners[2] = OwnerRecord{2, "BAKER", "555-2222", "BEARS", kOwner2Season};
    dir.write("OWNERMAS", ownerFileBytes(owners, 2));
    PlayerTable players;
    players[1] = playerOnFile();
    dir.write("TMPLAYER", playerFileBytes(players, 1, Split::kEntry));
    // The daily points of an earlier run, which this run must clear.
    session.dailyOwnerPoints[1] = 7;
    session.dailyOwnerPoints[2] = 8;
  }

  static PlayerRecord entryOf(const std::string& line) {
    RecordReader in(line);
    PlayerRecord e;
    for (float PlayerRecord::*number : kStatNumbers) e.*number = in.readNumber();
    return e;
  }
};

// The one player is the last one, so the finished entry ends the run at once.
TEST_P(Scoring, EntryReachesEveryTotal) {
  const ScoringCase& c = GetParam();
  keys.type(std::string("DAY 1\r\r") + c.typed);
  enterGameStats(session);
  EXPECT_TRUE(keys.empty()) << keys.left() << " keys left\n" << dump();

  const PlayerRecord before = playerOnFile();
  EXPECT_EQ(dir.read("TMSTATS.TMP"), RecordLine()
                                             .number(before.ownerNumber)
                                             .text(before.positionCode)
                                             .text(before.playerName)
                                             .text(before.mlbTeam)
                                             .end() +
                                         c.entryLine + "\r\n");

  // Every typed number went to the season field of the same name; the points to totalPoints.
  const PlayerRecord e = entryOf(c.entryLine);
  PlayerRecord expected = before;
  expected.runs += e.runs;
  expected.hits += e.hits;
  expected.rbi += e.rbi;
  expected.homeRuns += e.homeRuns;
  expected.walks += e.walks;
  expected.atBatsOrStrikeouts += e.atBatsOrStrikeouts;
  expected.totalPoints += e.totalPoints;
  ASSERT_EQ(loadPlayers(session), 1);
  EXPECT_EQ(session.players[1], expected);

  ASSERT_EQ(loadOwners(session), 2);
  EXPECT_EQ(session.owners[1].seasonPoints, kOwner1Season + c.owner1Gain);
  EXPECT_EQ(session.owners[2].seasonPoints, kOwner2Season + c.owner2Gain);

  RecordReader daily(*dir.read("DAILYTOT.TMP"));
  EXPECT_EQ(daily.readText(), "DAY 1");
  for (float gain : {c.owner1Gain, c.owner2Gain}) {
    daily.readNumber();
    daily.readText();
    daily.readText();
    EXPECT_EQ(daily.readNumber(), gain);
  }
  EXPECT_EQ(daily.readNumber(), 0) << "the terminator";
}

INSTANTIATE_TEST_SUITE_P(Cases, Scoring, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ScoringCase>& info) {
                           // Test names may hold only letters, digits and underscores and must
                           // differ within the suite, so two rows whose names differ only in
                           // punctuation would clash. The cast is there because isalnum is
                           // undefined for a negative char.
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

}  // namespace
}  // namespace league::testing
