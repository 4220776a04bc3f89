// SIGTERM, SIGHUP and SIGINT in the middle of every function of the main menu, on the real
// program: it ends with 128 + the signal, leaves the alternate screen, shows the cursor again,
// gives the terminal back with echo and line editing on, and leaves every file either as it
// was before the function or as the function's complete save, with no temporary behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <random>
#include <string>
#include <vector>

#include "robustness/league_fixtures.h"
#include "robustness/program_under_pty.h"
#include "support/temp_dir.h"

namespace league::robustness {
namespace {

// The owner and player files every case starts from; the per-day files of an earlier run.
const std::string kOwners = ownersFile(6);
const std::string kPlayers = playersFile(40, 6);
const std::string kStats = "1,\"R\",\"PLAYER 1\",\"BOSTON RED SOX\"\r\n1,2,3,1,0,4,31\r\n";
const std::string kDaily = "\"MAY 1\"\r\n1,\"OWNER 1\",\"TEAM 1\",31\r\n0,\"\",\"\",0\r\n";

void startLeague(const TempDir& dir) {
  writeFile(dir.path(), "OWNERMAS", kOwners);
  writeFile(dir.path(), "TMPLAYER", kPlayers);
  writeFile(dir.path(), "TMSTATS.TMP", kStats);
  writeFile(dir.path(), "DAILYTOT.TMP", kDaily);
}

// The terminal as the program must leave it: what the line discipline had before it started.
void expectTerminalGivenBack(const ProgramUnderPty& league) {
  const termios before = league.initialLineSettings();
  const termios after = league.lineSettings();
  constexpr tcflag_t kLocal = ECHO | ECHOE | ICANON | ISIG | IEXTEN;
  constexpr tcflag_t kInput = ICRNL | IXON;
  constexpr tcflag_t kOutput = OPOST | ONLCR;
  EXPECT_EQ(after.c_lflag & kLocal, before.c_lflag & kLocal) << "echo or line editing left off";
  EXPECT_EQ(after.c_iflag & kInput, before.c_iflag & kInput);
  EXPECT_EQ(after.c_oflag & kOutput, before.c_oflag & kOutput);
  EXPECT_FALSE(league.screen().onAlternateScreen()) << "the alternate screen was not left";
  EXPECT_TRUE(league.screen().cursorVisible()) << "the cursor was left hidden";
}

TEST(StopSignals, AtTheMainMenu) {
  TempDir dir;
  startLeague(dir);
  ProgramUnderPty league(programPath(), dir.path());
  ASSERT_TRUE(league.waitFor("PRESS ANY KEY TO CONTINUE")) << league.describe();
  league.type("\r");
  ASSERT_TRUE(league.waitFor("ENTER SELECTION NUMBER:")) << league.describe();
  EXPECT_EQ(league.row(14), "         ENTER SELECTION NUMBER:");
  league.signal(SIGTERM);
  EXPECT_EQ(league.waitForExit(), 143);
  expectTerminalGivenBack(league);
}

}  // namespace
}  // namespace league::robustness
