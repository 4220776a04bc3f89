/*
 * Pins the exact bytes of the per-day records and files, then what a run's file steps leave on
 * disk. The plain tests format records from values in memory and, for entries, read them back. The
 * fixture seeds a directory with old files and fills the session as a run would: createStatsFile
 * opens TMSTATS.TMP, appendStatsEntry adds to it, and rewriteAtEndOfRun comes last and replaces
 * the other three from memory. Old and new contents differ, so a test can tell which version
 * survived.
 */
#include "stats/per_day_files.h"

#include <cstdio>

#include "console/league_error.h"
#include "league/record_format.h"
#include "menu/master_files.h"
#include "support/dialogue.h"

namespace league::testing {
namespace {

// The third case covers the awkward values: a quote inside a name is written as an apostrophe, a
// comma stays because the text is quoted, and fractions and negative numbers are written as they
// are.
TEST(PerDayRecords, StatsEntryIsTwoLinesLaidOutLikeAPlayer) {
  struct Case {
    StatsEntry entry;
    const char* lines;
  };
  const Case cases[] = {
      {{2, "R", "JONES", "BOSTON RED SOX", 1, 2, 3, 1, 0, 4, 31},
       "2,\"R\",\"JONES\",\"BOSTON RED SOX\"\r\n1,2,3,1,0,4,31\r\n"},
      {{1, "P", "PITCHING STAFF", "N.Y. METS", 4, 7, 0, 0, 3, 7, 28},
       "1,\"P\",\"PITCHING STAFF\",\"N.Y. METS\"\r\n4,7,0,0,3,7,28\r\n"},
      {{20, "I", "O\"NEIL, JR", "", -50, 0, 0, 0, 0, 999.5f, -5.5f},
       "20,\"I\",\"O'NEIL, JR\",\"\"\r\n-50,0,0,0,0,999.5,-5.5\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(statsEntryLines(c.entry), c.lines);
    // A player reader loads it unchanged, the points in place of totalPoints.
    RecordReader in(c.lines);
    // The reader goes by fields, not by lines, so two lines serve as well as the three of a player
    // record. The name is not compared: O"NEIL comes back as O'NEIL.
    const PlayerRecord read = readPlayerRecord(in);
    EXPECT_EQ(read.ownerNumber, c.entry.ownerNumber);
    EXPECT_EQ(read.mlbTeam, c.entry.mlbTeam);
    EXPECT_EQ(read.atBatsOrStrikeouts, c.entry.atBatsOrStrikeouts);
    EXPECT_EQ(read.totalPoints, c.entry.totalPoints);
  }
}

TEST(PerDayRecords, StatsEntryTakesThePlayerAndTheEntrysNumbersNotTheSeasonTotals) {
  const PlayerRecord player{3, "R", "SMITH", "TEXAS RANGERS", 50, 60, 70, 80, 90, 100, 110};
  // Owner number 0 and the empty texts must not reach the output: identity comes from the player,
  // the seven numbers from the entry, whose totalPoints of 6 becomes the points.
  const PlayerRecord entry{0, "", "", "", 1, 2, 3, 4, 0, 5, 6};
  EXPECT_EQ(statsEntryLines(statsEntryOf(player, entry)),
            "3,\"R\",\"SMITH\",\"TEXAS RANGERS\"\r\n1,2,3,4,0,5,6\r\n");
}

void expectSameEntry(const RunEntry& read, const RunEntry& e) {
  EXPECT_EQ(read.playerSlot, e.playerSlot);
  EXPECT_EQ(read.ownerSlot, e.ownerSlot);
  EXPECT_EQ(read.ownerSeasonPoints, e.ownerSeasonPoints);
  EXPECT_EQ(read.ownerDailyPoints, e.ownerDailyPoints);
  EXPECT_EQ(read.player, e.player);
  EXPECT_EQ(read.entry, e.entry);
}

// A run's entry is kept as the run holds it in memory, so a run continued from its entries
// goes on from the very numbers (fractions no file form gives back exactly included).
TEST(PerDayRecords, ARunEntryReadsBackBitForBitAndACutOneIsRefused) {
  // The values are ones text would lose or change: quotes, a NUL and a line end inside a name,
  // 0.1f, and 16777215, which needs all 24 bits of a float's precision. The explicit length 5
  // keeps the characters after the NUL.
  const RunEntry entries[] = {
      {7,
       3,
       1234.5f,
       -4.25f,
       {3, "R", "O\"NEIL, \"JR\"", "N.Y. METS", 50, 60, 70, 8, 9, 100, 0.1f},
       {3, "R", "O\"NEIL, \"JR\"", "N.Y. METS", 1, 2, 3, 0, 0, 4, 31}},
      {200, 0, 0, 0, {0, "", "", "", 0, 0, 0, 0, 0, 0, 0}, {}},
      {1,
       20,
       16777215.0f,
       1e-7f,
       {20, "P", std::string("A\0B\r\n", 5), "X", -1.5f, 1e30f, 0, 0, 0, 0, 3.3f},
       {20, "P", "PITCHING STAFF", "TEAM", 0.3f, 0, 0, 0, 7, 2, -12.7f}},
  };
  for (const RunEntry& e : entries) {
    const std::string bytes = runEntryBytes(e);
    expectSameEntry(readRunEntry(bytes), e);
    // Each proper prefix is tried, the empty one included; with the extra byte below, this demands
    // that the length match exactly.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
      EXPECT_THROW(readRunEntry(bytes.substr(0, cut)), LeagueError) << "cut at " << cut;
    EXPECT_THROW(readRunEntry(bytes + "x"), LeagueError);
  }
}

// Runs kept before the compact form held their entries as text: one line of the slots and
// the owner's points, then the player and the entry as the files lay them out.
TEST(PerDayRecords, ARunEntryOfTheTextFormStillReads) {
  const RunEntry e{5,
                   2,
                   99.5f,
                   12,
                   {2, "R", "JONES", "BOSTON RED SOX", 10, 20, 3, 1, 0, 44, 310},
                   {2, "R", "JONES", "BOSTON RED SOX", 1, 2, 3, 1, 0, 4, 31}};
  // The slots and points come first, then three lines of player and two of entry, in the order the
  // reader takes them. The numbers chosen survive the trip through text exactly.
  const std::string text =
      "5,2,99.5,12\r\n" + playerRecordLines(e.player, Split::kUpdate) + statsEntryLines(e.entry);
  expectSameEntry(readRunEntry(text), e);
}

TEST(PerDayRecords, DailyTotalsHoldTheDateEveryLoadedOwnerAndTheTerminator) {
  OwnerTable owners;
  owners[1] = OwnerRecord{1, "ABLE", "555", "ACES", 100};
  owners[2] = OwnerRecord{2, "BAKER", "556", "BEARS", 10};
  // Slot 3 is filled but lies beyond the count of 2 passed below, so neither this owner nor his 99
  // points may be written.
  owners[3] = OwnerRecord{3, "LEFT OVER", "", "FROM BEFORE", 0};
  DailyOwnerPoints daily;
  daily[1] = -4;
  daily[2] = 0;
  daily[3] = 99;
  EXPECT_EQ(dailyTotalsFileBytes("JUNE 5, 1991", owners, daily, 2),
            "\"JUNE 5, 1991\"\r\n1,\"ABLE\",\"ACES\",-4\r\n2,\"BAKER\",\"BEARS\",0\r\n"
            "0,\"\",\"\",0\r\n");
  // With a count of 0 the file still has its date line and its terminator, even though slots 1 to
  // 3 are filled.
  EXPECT_EQ(dailyTotalsFileBytes("", owners, daily, 0), "\"\"\r\n0,\"\",\"\",0\r\n");
  EXPECT_EQ(ownerDailyTotalLine({7, "A", "B", 12.25f}), "7,\"A\",\"B\",12.25\r\n");
}

class PerDayFiles : public DialogueTest {
 protected:
  // Also called directly by the disk-full test to put the old files back between passes, so it
  // must write all four again.
  void SetUp() override {
    owners_[1] = OwnerRecord{1, "ABLE", "555-1111", "ACES", 131};
    owners_[2] = OwnerRecord{2, "BAKER", "555-2222", "BEARS", -3};
    // Not in team order: the run writes the players back in the order it loaded them.
    players_[1] = PlayerRecord{2, "R", "ZED", "TEXAS RANGERS", 1, 2, 3, 4, 0, 5, 6};
    players_[2] = PlayerRecord{1, "P", "PITCHING STAFF", "ATLANTA BRAVES", 7, 8, 0, 0, 9, 10, 11};
    dir.write("OWNERMAS", kOldOwners);
    dir.write("TMPLAYER", kOldPlayers);
    dir.write("DAILYTOT.TMP", kOldDaily);
    dir.write("TMSTATS.TMP", kOldStats);
  }

  // Memory as a run leaves it, with one entry appended.
  void runWithOneEntry() {
    // The tables go straight into the session without loading, so the master files on disk keep
    // their old contents until the rewrite.
    session.owners = owners_;
    session.players = players_;
    session.dailyOwnerPoints[1] = 0;
    session.dailyOwnerPoints[2] = 31;
    // The stats file has to be created before the append, which writes to the channel left open
    // here.
    createStatsFile(session);
    appendStatsEntry(session, kEntry);
  }

  const std::string kOldOwners = "1,\"OLD\",\"\",\"\",0\r\n" + std::string(kOwnerTerminatorLine);
  const std::string kOldPlayers = std::string(kPlayerTerminatorLine);
  const std::string kOldDaily = "\"YESTERDAY\"\r\n0,\"\",\"\",0\r\n";
  const std::string kOldStats = "1,\"R\",\"OLD\",\"X\"\r\n0,0,0,0,0,0,0\r\n";
  const StatsEntry kEntry{2, "R", "ZED", "TEXAS RANGERS", 1, 2, 3, 1, 0, 4, 31};
  const std::string kEntryLines = "2,\"R\",\"ZED\",\"TEXAS RANGERS\"\r\n1,2,3,1,0,4,31\r\n";
  OwnerTable owners_;
  PlayerTable players_;
};

TEST_F(PerDayFiles, TheStatsFileStartsEmptyAndEachEntryIsOnDiskAtOnce) {
  createStatsFile(session);
  EXPECT_EQ(dir.read("TMSTATS.TMP"), "");
  EXPECT_TRUE(session.channels.isOpen(kStatsFile));
  appendStatsEntry(session, kEntry);
  // Read while the channel is still open, so an entry held back in a buffer would fail here.
  EXPECT_EQ(dir.read("TMSTATS.TMP"), kEntryLines);
  appendStatsEntry(session, kEntry);
  EXPECT_EQ(dir.read("TMSTATS.TMP"), kEntryLines + kEntryLines);
  // Abandoned the way the error trap abandons a run: what was appended stays.
  session.channels.closeAll();
  EXPECT_EQ(dir.read("TMSTATS.TMP"), kEntryLines + kEntryLines);
}

TEST_F(PerDayFiles, TheStatsFileIsCreatedWhenThereIsNone) {
  // SetUp has just written this file, so it must go first to test creation.
  std::remove(dir.file("TMSTATS.TMP").c_str());
  createStatsFile(session);
  EXPECT_EQ(dir.read("TMSTATS.TMP"), "");
}

TEST_F(PerDayFiles, EndOfRunWritesAllThreeFromMemoryAndClosesEveryChannel) {
  runWithOneEntry();
  rewriteAtEndOfRun(session, "JUNE 5", 2, 2);
  EXPECT_EQ(dir.read("DAILYTOT.TMP"),
            "\"JUNE 5\"\r\n1,\"ABLE\",\"ACES\",0\r\n2,\"BAKER\",\"BEARS\",31\r\n0,\"\",\"\",0\r\n");
  EXPECT_EQ(dir.read("OWNERMAS"),
            "1,\"ABLE\",\"555-1111\",\"ACES\",131\r\n2,\"BAKER\",\"555-2222\",\"BEARS\",-3\r\n" +
                std::string(kOwnerTerminatorLine));
  // ZED stays ahead of the pitching staff although his team sorts later, and the seven numbers are
  // split four and three.
  EXPECT_EQ(dir.read("TMPLAYER"),
            "2,\"R\",\"ZED\",\"TEXAS RANGERS\"\r\n1,2,3,4\r\n0,5,6\r\n"
            "1,\"P\",\"PITCHING STAFF\",\"ATLANTA BRAVES\"\r\n7,8,0,0\r\n9,10,11\r\n" +
                std::string(kPlayerTerminatorLine));
  EXPECT_EQ(dir.read("TMSTATS.TMP"), kEntryLines);
  for (const DataFile& f : {kOwnerMaster, kPlayerMaster, kStatsFile, kDailyTotalsFile})
    EXPECT_FALSE(session.channels.isOpen(f)) << f.name;
  // The exact listing also proves that no working file of the rewrite is left behind.
  EXPECT_EQ(dir.listing(),
            (std::vector<std::string>{"DAILYTOT.TMP", "OWNERMAS", "TMPLAYER", "TMSTATS.TMP"}));
  for (int r = 1; r <= kRows; ++r)
    EXPECT_EQ(row(r), r == 10 ? "         WRITING TO FILES" : "") << r << "\n" << dump();
}

// A disk that fills up anywhere in the three new files: none of them is put in place, and
// the run's entry stays in TMSTATS.TMP.
TEST_F(PerDayFiles, ADiskFullAnywhereInTheRewriteLeavesAllThreeAsTheyWere) {
  runWithOneEntry();
  // A first rewrite with no fault measures how many bytes it needs. Each budget below stays under
  // that figure, so each pass must fail.
  const std::size_t before = files.bytesWritten();
  rewriteAtEndOfRun(session, "JUNE 5", 2, 2);
  const std::size_t rewriteBytes = files.bytesWritten() - before;

  for (std::size_t budget = 0; budget < rewriteBytes; budget += 7) {
    SetUp();
    runWithOneEntry();
    // Set after the entry is appended, so the budget is spent by the rewrite alone and the entry
    // is already on disk.
    files.failWritesAfter(budget);
    try {
      rewriteAtEndOfRun(session, "JUNE 5", 2, 2);
      ADD_FAILURE() << "no failure with " << budget << " bytes of room";
    } catch (const LeagueError& e) {
      EXPECT_EQ(e.number, kErrDiskFull);
    }
    // The message is on the screen even with a budget of 0, so it is drawn before the first byte
    // is written.
    EXPECT_EQ(row(10), "         WRITING TO FILES") << budget;
    // The failed rewrite may leave channels open; they are closed before the files are examined
    // and the next pass opens them again.
    session.channels.closeAll();
    files.clearFaults();
    EXPECT_EQ(dir.read("OWNERMAS"), kOldOwners) << budget;
    EXPECT_EQ(dir.read("TMPLAYER"), kOldPlayers) << budget;
    EXPECT_EQ(dir.read("DAILYTOT.TMP"), kOldDaily) << budget;
    EXPECT_EQ(dir.read("TMSTATS.TMP"), kEntryLines) << budget;
    EXPECT_EQ(dir.listing(),
              (std::vector<std::string>{"DAILYTOT.TMP", "OWNERMAS", "TMPLAYER", "TMSTATS.TMP"}))
        << budget;
  }
}

}  // namespace
}  // namespace league::testing
