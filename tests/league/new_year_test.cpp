/*
 * Drives the start of a new season through scripted keys, then checks the screen, the colours and
 * the bytes of the two master files. The tests go in through newYear itself, except the fault
 * loop, which uses the main menu because that is where an error is trapped and shown. A new
 * season's file is just its terminator line, so an exact comparison tells old, new and
 * half-written files apart.
 */
#include "league/new_year.h"

#include "app/main_menu.h"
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
  // Column 39 is the answer N itself, straight after the 38 characters of the question.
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
  // YES, an empty line, Y with a trailing space and NO are each refused; the lower-case y is
  // taken, and the last key passes the closing pause.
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
}

// Every file operation of the new year failing in turn: each file is either wholly old or
// wholly new (both stay old unless the failure comes while the second is put in place), no
// temporary file is left, the trap's screen shows, and the next new year succeeds at once
// (no channel was left open to raise 55).
TEST_F(NewYear, AFailureAtAnyStepKeepsTheOldSeason) {
  oldSeason();
  keys.type("Y\r ");
  newYear(session);
  // A run without faults counts the file operations, so the loop below can fail each one in turn.
  const int calls = files.calls();
  ASSERT_GT(calls, 0);
  for (int errorNumber : {kErrDiskFull, kErrWriteProtected, kErrDiskNotReady}) {
    for (int n = 1; n <= calls; ++n) {
      oldSeason();
      files.failCall(n, errorNumber);
      // The first choice of 1 meets the fault; the second must finish in the same menu session,
      // and 9 leaves the menu.
      keys.type("1\rY\r ~F1\rY\r 9\r");
      runMainMenu(session);
      EXPECT_TRUE(keys.empty()) << "call " << n;
      EXPECT_EQ(dir.read("OWNERMAS"), kEmptyOwners) << "call " << n;
      EXPECT_EQ(dir.read("TMPLAYER"), kEmptyPlayers) << "call " << n;

      oldSeason();
      files.failCall(n, errorNumber);
      // The keys stop short here, so the menu runs out of input at the error screen and the screen
      // and folder can be examined as the failure left them.
      keys.type("1\rY\r");
      EXPECT_THROW(runMainMenu(session), KeysExhausted);
      EXPECT_EQ(text(14, 10, 25), "PRESS ANY KEY TO CONTINUE") << "call " << n << "\n" << dump();
      // OWNERMAS is put in place before TMPLAYER, so a fault in the last call finds the owners
      // already new.
      const bool lastStep = n == calls;
      EXPECT_EQ(dir.read("OWNERMAS"), lastStep ? kEmptyOwners : kOldOwners) << "call " << n;
      EXPECT_EQ(dir.read("TMPLAYER"), kOldPlayers) << "call " << n;
      EXPECT_EQ(dir.listing(), (std::vector<std::string>{"OWNERMAS", "TMPLAYER"}));
      files.clearFaults();
    }
  }
}

TEST_F(NewYear, DiskFullHalfWayThroughTheSecondFile) {
  oldSeason();
  // The owners' terminator takes 14 bytes, so the budget of 19 runs out five bytes into the
  // players' file.
  files.failWritesAfter(kEmptyOwners.size() + 5);
  keys.type("Y\r");
  EXPECT_THROW(newYear(session), LeagueError);
  // No menu is here to clean up after the error, so the test closes the channels itself before it
  // looks for leftover temporaries.
  session.channels.closeAll();
  EXPECT_EQ(dir.read("OWNERMAS"), kOldOwners);
  EXPECT_EQ(dir.read("TMPLAYER"), kOldPlayers);
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"OWNERMAS", "TMPLAYER"}));
}

}  // namespace
}  // namespace league::testing
