#include "menu/new_year.h"

#include "app/main_menu.h"
#include "league/posix_file_store.h"
#include "league/record_format.h"
#include "support/dialogue.h"

namespace league::testing {
namespace {

const std::string kEmptyOwners(kOwnerTerminatorLine);
const std::string kEmptyPlayers(kPlayerTerminatorLine);
const std::string kOldOwners = "1,\"SMITH\",\"555\",\"SLUGGERS\",12\r\n" + kEmptyOwners;
const std::string kOldPlayers =
    "1,\"R\",\"JONES\",\"BOSTON RED SOX\"\r\n1,2,3,4,5\r\n6,7\r\n" + kEmptyPlayers;

class NewYear : public DialogueTest {
 protected:
  void SetUp() override { console.setColours(kYellow, kBlue); }
  void oldSeason() {
    dir.write("OWNERMAS", kOldOwners);
    dir.write("TMPLAYER", kOldPlayers);
  }
};

TEST_F(NewYear, AsksInLightRedAndYellow) {
  keys.type("N\r");
  newYear(session);
  EXPECT_EQ(row(10), "         ALL OLD TEAM FILES WILL BE LOST");
  EXPECT_EQ(cell(10, 10).fg, kLightRed);
  EXPECT_EQ(row(12), "ARE YOU SURE YOU WANT A NEW YEAR (Y/N)N");
  EXPECT_EQ(cell(12, 1).fg, kYellow);
  EXPECT_EQ(cell(12, 39).fg, kYellow);
}

TEST_F(NewYear, NoLeavesBothFilesAsTheyWere) {
  oldSeason();
  for (const char* answer : {"N\r", "n\r"}) {
    keys.type(answer);
    newYear(session);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(dir.read("OWNERMAS"), kOldOwners);
    EXPECT_EQ(dir.read("TMPLAYER"), kOldPlayers);
  }
}

TEST_F(NewYear, AnyOtherAnswerAsksAgainOnAClearedScreen) {
  keys.type("YES\r\rY \rNO\ry\r~F");
  newYear(session);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(dir.read("OWNERMAS"), kEmptyOwners);
}

TEST_F(NewYear, YesCreatesBothFilesWhenNeitherExists) {
  keys.type("Y\rX");
  newYear(session);
  EXPECT_EQ(row(10), "              CREATING FILES FOR NEW YEAR");
  EXPECT_EQ(row(11), "              PRESS ENTER TO CONTINUE");
  EXPECT_TRUE(keys.empty()) << "any key goes on";
  EXPECT_EQ(dir.read("OWNERMAS"), "0,\"\",\"\",\"\",0\r\n");
  EXPECT_EQ(dir.read("TMPLAYER"), "0,\"\",\"\",\"\",0,0,0,0,0,0,0\r\n");
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"OWNERMAS", "TMPLAYER"}));
}

TEST_F(NewYear, RunTwiceGivesTheSameFilesAndLeavesThePerDayFilesAlone) {
  oldSeason();
  dir.write("TMSTATS.TMP", "x");
  dir.write("DAILYTOT.TMP", "y");
  keys.type("y\r\ry\r\r");
  newYear(session);
  newYear(session);
  EXPECT_EQ(dir.read("OWNERMAS"), kEmptyOwners);
  EXPECT_EQ(dir.read("TMPLAYER"), kEmptyPlayers);
  EXPECT_EQ(dir.read("TMSTATS.TMP"), "x");
  EXPECT_EQ(dir.read("DAILYTOT.TMP"), "y");
  // The second new year had no owners to keep: the copies still hold the real season.
  EXPECT_EQ(dir.read("OWNERMAS.BAK"), kOldOwners);
  EXPECT_EQ(dir.read("TMPLAYER.BAK"), kOldPlayers);
}

TEST_F(NewYear, KeepsTheSeasonItReplacesByteForByteOverTheOlderCopies) {
  // A damaged file is kept as it is: the new year copies bytes, it does not read records.
  const std::string damagedPlayers = "1,\"R\",\"JO\xff\x1a";
  dir.write("OWNERMAS", kOldOwners);
  dir.write("TMPLAYER", damagedPlayers);
  dir.write("OWNERMAS.BAK", "older owners");
  dir.write("TMPLAYER.BAK", "older players");
  keys.type("Y\r ");
  newYear(session);
  EXPECT_EQ(dir.read("OWNERMAS.BAK"), kOldOwners);
  EXPECT_EQ(dir.read("TMPLAYER.BAK"), damagedPlayers);
  EXPECT_EQ(dir.read("OWNERMAS"), kEmptyOwners);
  EXPECT_EQ(dir.read("TMPLAYER"), kEmptyPlayers);
  EXPECT_EQ(dir.listing(),
            (std::vector<std::string>{"OWNERMAS", "OWNERMAS.BAK", "TMPLAYER", "TMPLAYER.BAK"}));
}

// The league's club list stays for the new season and is kept with the season it replaces;
// an older copy is replaced, as the master files' copies are.
TEST_F(NewYear, KeepsTheClubListAndCopiesItBeside) {
  oldSeason();
  const std::string clubs = "\"NORTH\"\r\n\"SOUTH\"\r\n\"\"\r\n";
  dir.write("CLUBLIST", clubs);
  dir.write("CLUBLIST.BAK", "older clubs");
  keys.type("Y\r ");
  newYear(session);
  EXPECT_EQ(dir.read("CLUBLIST"), clubs);
  EXPECT_EQ(dir.read("CLUBLIST.BAK"), clubs);
  EXPECT_EQ(dir.read("OWNERMAS.BAK"), kOldOwners);
  EXPECT_EQ(dir.read("OWNERMAS"), kEmptyOwners);
  EXPECT_EQ(dir.listing(),
            (std::vector<std::string>{"CLUBLIST", "CLUBLIST.BAK", "OWNERMAS", "OWNERMAS.BAK",
                                      "TMPLAYER", "TMPLAYER.BAK"}));
}

// A master file that does not exist has nothing to keep: no copy is written for it, and an
// older copy of it stays; the other file is kept as usual.
TEST_F(NewYear, AMissingMasterFileLeavesItsOlderCopyAlone) {
  struct Case {
    const char* present;
    std::string bytes;
    const char* missing;
  };
  for (const Case& c :
       {Case{"OWNERMAS", kOldOwners, "TMPLAYER"}, Case{"TMPLAYER", kOldPlayers, "OWNERMAS"}}) {
    SCOPED_TRACE(std::string("only ") + c.present);
    TempDir folder;
    PosixFileStore disk(folder.path());
    Session fresh(console, printer, disk);
    folder.write(c.present, c.bytes);
    folder.write(std::string(c.present) + ".BAK", "older");
    folder.write(std::string(c.missing) + ".BAK", "older");
    keys.type("Y\r ");
    newYear(fresh);
    EXPECT_EQ(folder.read(std::string(c.present) + ".BAK"), c.bytes);
    EXPECT_EQ(folder.read(std::string(c.missing) + ".BAK"), "older");
    EXPECT_EQ(folder.read("OWNERMAS"), kEmptyOwners);
    EXPECT_EQ(folder.read("TMPLAYER"), kEmptyPlayers);
  }
}

// Every file operation of the new year failing in turn. The master files stay old unless the
// failure comes while the second empty file is put in place; each copy is either the older
// copy or the whole season being replaced; no temporary file is left; the trap's screen
// shows; and the next new year succeeds at once (no channel was left open to raise 55) and
// still leaves the replaced season in the copies, even after a failure that had already
// emptied OWNERMAS.
TEST_F(NewYear, AFailureAtAnyStepKeepsTheOldSeason) {
  const std::vector<std::string> allFiles = {"OWNERMAS", "OWNERMAS.BAK", "TMPLAYER",
                                             "TMPLAYER.BAK"};
  auto oldSeasonAndOlderCopies = [&] {
    oldSeason();
    dir.write("OWNERMAS.BAK", "older owners");
    dir.write("TMPLAYER.BAK", "older players");
  };
  oldSeasonAndOlderCopies();
  keys.type("Y\r ");
  newYear(session);
  const int calls = files.calls();
  ASSERT_GT(calls, 0);
  for (int errorNumber : {kErrDiskFull, kErrWriteProtected, kErrDiskNotReady}) {
    for (int n = 1; n <= calls; ++n) {
      SCOPED_TRACE("call " + std::to_string(n) + " fails with " + std::to_string(errorNumber));
      oldSeasonAndOlderCopies();
      files.failCall(n, errorNumber);
      keys.type("1\rY\r ~F1\rY\r 9\r");
      runMainMenu(session);
      EXPECT_TRUE(keys.empty());
      EXPECT_EQ(dir.read("OWNERMAS"), kEmptyOwners);
      EXPECT_EQ(dir.read("TMPLAYER"), kEmptyPlayers);
      EXPECT_EQ(dir.read("OWNERMAS.BAK"), kOldOwners);
      EXPECT_EQ(dir.read("TMPLAYER.BAK"), kOldPlayers);
      EXPECT_EQ(dir.listing(), allFiles);

      oldSeasonAndOlderCopies();
      files.failCall(n, errorNumber);
      keys.type("1\rY\r");
      EXPECT_THROW(runMainMenu(session), KeysExhausted);
      EXPECT_EQ(text(14, 10, 25), "PRESS ANY KEY TO CONTINUE") << dump();
      const bool lastStep = n == calls;
      EXPECT_EQ(dir.read("OWNERMAS"), lastStep ? kEmptyOwners : kOldOwners);
      EXPECT_EQ(dir.read("TMPLAYER"), kOldPlayers);
      const std::optional<std::string> ownerCopy = dir.read("OWNERMAS.BAK");
      const std::optional<std::string> playerCopy = dir.read("TMPLAYER.BAK");
      EXPECT_TRUE(ownerCopy == "older owners" || ownerCopy == kOldOwners) << *ownerCopy;
      EXPECT_TRUE(playerCopy == "older players" || playerCopy == kOldPlayers) << *playerCopy;
      // The copies are all in place before either master file is emptied.
      if (dir.read("OWNERMAS") == kEmptyOwners) {
        EXPECT_EQ(ownerCopy, kOldOwners);
        EXPECT_EQ(playerCopy, kOldPlayers);
      }
      EXPECT_EQ(dir.listing(), allFiles);
      files.clearFaults();
    }
  }
}

TEST_F(NewYear, DiskFullHalfWayThroughTheSecondFile) {
  oldSeason();
  files.failWritesAfter(kEmptyOwners.size() + 5);
  keys.type("Y\r");
  EXPECT_THROW(newYear(session), LeagueError);
  session.channels.closeAll();
  EXPECT_EQ(dir.read("OWNERMAS"), kOldOwners);
  EXPECT_EQ(dir.read("TMPLAYER"), kOldPlayers);
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"OWNERMAS", "TMPLAYER"}));
}

}  // namespace
}  // namespace league::testing

namespace league::testing {
namespace {

TEST(NewYearCopies, HalfWrittenCopiesOfAKilledProgramAreRemovedAtStartUp) {
  TempDir dir;
  dir.write("OWNERMAS.BAK", "kept owners");
  dir.write("OWNERMAS.BAK.tmp", "half");
  dir.write("TMPLAYER.BAK.tmp", "half");
  PosixFileStore(dir.path()).removeStaleTemporaries(rewrittenFiles());
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"OWNERMAS.BAK"}));
  EXPECT_EQ(dir.read("OWNERMAS.BAK"), "kept owners");
}

}  // namespace
}  // namespace league::testing
