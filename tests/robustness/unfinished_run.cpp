// The real program stopped in the middle of a stats-entry run (killed, stopped by a signal, its
// terminal gone): the next start puts the folder back wholly as it was before the run, before
// the welcome screen, and item 6 then offers to continue the run; continued, the run ends with
// exactly the files of the same run never interrupted.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "robustness/league_fixtures.h"
#include "robustness/program_under_pty.h"
#include "robustness/save_cases.h"
#include "support/temp_dir.h"

namespace league::robustness {
namespace {

const Snapshot kLeague = {
    {"OWNERMAS", ownersFile(20)},
    {"TMPLAYER", playersFile(200, 20)},
    {"TMSTATS.TMP", "1,\"R\",\"OLD\",\"L.A. DODGERS\"\r\n1,1,1,1,0,4,9\r\n"},
    {"DAILYTOT.TMP", "\"MAY 1\"\r\n1,\"OWNER 1\",\"TEAM 1\",3\r\n0,\"\",\"\",0\r\n"}};

constexpr const char* kFirstEntry = "\r4\r1\r2\r3\r1\r";
constexpr const char* kSecondEntry = "\r2\r0\r1\r0\r0\r";
const std::string kNextPlayer = "ENTER NEXT PLAYERS STATS (Y/N)?";

// From the main menu: the date and the two entries, up to the next-player question.
void enterTwoPlayers(ProgramUnderPty& league) {
  league.type("6\rJUNE 5\r");
  league.type(kFirstEntry);
  ASSERT_TRUE(league.waitFor(kNextPlayer)) << league.describe();
  league.type("Y\r");
  ASSERT_TRUE(league.waitFor("<N> NEXT PLAYER")) << league.describe();
  league.type(kSecondEntry);
  ASSERT_TRUE(league.waitFor(kNextPlayer)) << league.describe();
}

void toTheMenu(ProgramUnderPty& league) {
  ASSERT_TRUE(league.waitFor("PRESS ANY KEY TO CONTINUE")) << league.describe();
  league.type("\r");
  ASSERT_TRUE(league.waitFor("ENTER SELECTION NUMBER:")) << league.describe();
}

// The same two entries in a run that ends normally.
Snapshot uninterrupted() {
  TempDir dir;
  restore(dir.path(), kLeague);
  ProgramUnderPty league(programPath(), dir.path());
  toTheMenu(league);
  enterTwoPlayers(league);
  league.type("N\r");
  EXPECT_TRUE(league.waitFor("ENTER SELECTION NUMBER:")) << league.describe();
  league.type("9\r");
  EXPECT_EQ(league.waitForExit(), 0);
  return leagueFiles(snapshot(dir.path()));
}

struct Stop {
  const char* name;
  int signalNumber;  // 0: the terminal goes away
};

TEST(UnfinishedRunOfTheProgram, IsPutBackAtTheNextStartAndContinuedToTheSameFiles) {
  const Snapshot expected = uninterrupted();
  ASSERT_NE(expected.at("TMSTATS.TMP"), kLeague.at("TMSTATS.TMP"));
  for (const Stop& stop : {Stop{"SIGKILL", SIGKILL}, Stop{"SIGTERM", SIGTERM},
                           Stop{"SIGHUP", SIGHUP}, Stop{"terminal gone", 0}}) {
    SCOPED_TRACE(stop.name);
    TempDir dir;
    restore(dir.path(), kLeague);
    {
      ProgramUnderPty league(programPath(), dir.path());
      toTheMenu(league);
      enterTwoPlayers(league);
      if (HasFatalFailure()) return;
      if (stop.signalNumber) {
        league.signal(stop.signalNumber);
      } else {
        league.hangUp();
      }
      league.waitForExit();
      // The entries are kept in the journal; no data file is written before the run's commit.
      EXPECT_EQ(leagueFiles(snapshot(dir.path())), kLeague);
    }
    ProgramUnderPty league(programPath(), dir.path());
    ASSERT_TRUE(league.waitFor("PRESS ANY KEY TO CONTINUE")) << league.describe();
    EXPECT_EQ(leagueFiles(snapshot(dir.path())), kLeague) << "put back before the welcome screen";
    league.type("\r");
    ASSERT_TRUE(league.waitFor("ENTER SELECTION NUMBER:")) << league.describe();
    league.type("6\r");
    ASSERT_TRUE(league.waitFor("AN UNFINISHED STATS RUN FOR JUNE 5 WAS FOUND. CONTINUE IT (Y/N)?"))
        << league.describe();
    league.type("Y\r");
    ASSERT_TRUE(league.waitFor("<N> NEXT PLAYER")) << league.describe();
    league.type("X\r");
    ASSERT_TRUE(league.waitFor("ENTER SELECTION NUMBER:")) << league.describe();
    league.type("9\r");
    EXPECT_EQ(league.waitForExit(), 0);
    EXPECT_EQ(leagueFiles(snapshot(dir.path())), expected);
  }
}

}  // namespace
}  // namespace league::robustness
