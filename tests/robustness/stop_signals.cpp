// SIGTERM, SIGHUP, SIGINT and SIGQUIT in the middle of every function of the main menu, on the real
// program: it ends with 128 + the signal, leaves the alternate screen, shows the cursor again,
// gives the terminal back with echo and line editing on, and leaves every file either as it
// was before the function or as the function's complete save, with no temporary behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "robustness/league_fixtures.h"
#include "robustness/program_under_pty.h"
#include "robustness/save_cases.h"
#include "support/temp_dir.h"

namespace league::robustness {
namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

// The league every case starts from: six owners, forty players (more than one screen page),
// and the per-day files of an earlier run with one entry.
Snapshot smallLeague() {
  return {{"OWNERMAS", ownersFile(6)},
          {"TMPLAYER", playersFile(40, 6)},
          {"TMSTATS.TMP", "1,\"R\",\"PLAYER 1\",\"BOSTON RED SOX\"\r\n1,2,3,1,0,4,31\r\n"},
          {"DAILYTOT.TMP", "\"MAY 1\"\r\n1,\"OWNER 1\",\"TEAM 1\",31\r\n0,\"\",\"\",0\r\n"}};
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

std::string signalName(int signalNumber) {
  switch (signalNumber) {
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    case SIGQUIT:
      return "SIGQUIT";
    default:
      return "SIGINT";
  }
}

// A place inside a function where the program waits for the operator.
struct Pause {
  const char* name;
  // Typed at the main menu.
  const char* keys;
  // On the screen once the program waits there, and on no screen before it.
  const char* waitText;
  // The league's files; smallLeague() when empty.
  Snapshot league = {};
};

const std::vector<Pause> kPauses = {
    {"welcome screen", "", "PRESS ANY KEY TO CONTINUE"},
    {"main menu", "\r", "ENTER SELECTION NUMBER:"},
    {"new year, the question", "\r1\r", "ARE YOU SURE YOU WANT A NEW YEAR (Y/N)"},
    {"new year, after its save", "\r1\rY\r", "PRESS ENTER TO CONTINUE"},
    {"owner entry, a name typed", "\r2\rSMITH\r", "ENTER OWNER TELEPHONE #:"},
    {"owner entry, the more question", "\r2\rSMITH\r555\rBOMBERS\r", "DO YOU WANT TO ENTER MORE"},
    {"owner entry, file full",
     "\r2\r",
     "FILE FULL UPDATE FILE ONLY",
     {{"OWNERMAS", ownersFile(20)}, {"TMPLAYER", playersFile(3, 20)}}},
    {"player entry, the position", "\r3\r1\r", "ENTER POSITION (P,R,I):"},
    {"player entry, the more question", "\r3\r1\rR\rJONES\r12\r", "(Y/N)?"},
    {"stats entry, the date", "\r6\r", "PLEASE ENTER DATE OF GAMES BEING ENTERED:"},
    {"stats entry, browsing", "\r6\rJUNE 5\r", "<X> EXIT"},
    {"stats entry, after an entry", "\r6\rJUNE 5\r\r4\r1\r2\r3\r1\r",
     "ENTER NEXT PLAYERS STATS (Y/N)?"},
    {"print menu", "\r7\r", "PRINT MENU"},
    {"player totals on the screen", "\r7\r1\r", "HIT ANY KEY TO CONTINUE"},
    {"owner totals on the screen", "\r7\r3\r", "TEAM TOTALS"},
    {"owners and players on the screen", "\r7\r5\r", " # CD PLAYER NAME"},
    {"telephone list", "\r8\r", "555-1006"},
    {"error screen", "\r2\r", "THERE ARE NO FILES", {{"README", "no league here"}}},
};

TEST(StopSignals, InTheMiddleOfEveryFunction) {
  int cases = 0;
  for (const Pause& pause : kPauses) {
    for (int signalNumber : kStopSignals) {
      SCOPED_TRACE(std::string(pause.name) + ", " + signalName(signalNumber));
      TempDir dir;
      const Snapshot league = pause.league.empty() ? smallLeague() : pause.league;
      restore(dir.path(), league);
      ProgramUnderPty program(programPath(), dir.path());
      ASSERT_TRUE(program.waitFor("PRESS ANY KEY TO CONTINUE")) << program.describe();
      program.type(pause.keys);
      ASSERT_TRUE(program.waitFor(pause.waitText)) << program.describe();
      // What the function has written so far, all of it complete: the new year's save, the
      // emptied TMSTATS.TMP of a stats-entry run, its first entry.
      const Snapshot atTheSignal = leagueFiles(snapshot(dir.path()));
      program.signal(signalNumber);
      ASSERT_EQ(program.waitForExit(), 128 + signalNumber) << program.describe();
      EXPECT_FALSE(program.diedOfSignal()) << "ended by the signal, not by the program";
      expectTerminalGivenBack(program);
      EXPECT_EQ(leagueFiles(snapshot(dir.path())), atTheSignal);
      EXPECT_EQ(temporaries(dir.path()), std::vector<std::string>{});
      ++cases;
    }
  }
  std::printf("%d stops by signal at %zu places inside the functions\n", cases, kPauses.size());
}

// The printer reports go to a printer command that takes its time, so the signal comes while
// the program waits for the job to be printed. The report is finished all the same and the
// program ends after it, at the main menu.
struct PrinterReport {
  const char* name;
  const char* item;
};
const std::vector<PrinterReport> kPrinterReports = {
    {"player totals", "2"},      {"owner totals", "4"},           {"owners and players", "6"},
    {"daily player stats", "7"}, {"players sorted by name", "8"},
};
constexpr const char* kSlowPrinter = "LEAGUE_PRINTER=|cat > JOB.TXT; sleep 0.2";

TEST(StopSignals, WhileAReportIsPrinted) {
  int cases = 0;
  for (const PrinterReport& report : kPrinterReports) {
    // The report as it comes out when nothing stops the program.
    Snapshot printed;
    {
      TempDir dir;
      restore(dir.path(), smallLeague());
      ProgramUnderPty program(programPath(), dir.path(), {kSlowPrinter});
      ASSERT_TRUE(program.waitFor("PRESS ANY KEY TO CONTINUE")) << program.describe();
      program.type(std::string("\r7\r") + report.item + "\r");
      ASSERT_TRUE(program.waitFor("PRINTING")) << program.describe();
      ASSERT_TRUE(program.waitFor("ENTER SELECTION NUMBER:")) << program.describe();
      program.type("9\r");
      ASSERT_EQ(program.waitForExit(), 0);
      printed = leagueFiles(snapshot(dir.path()));
      ASSERT_FALSE(printed["JOB.TXT"].empty()) << report.name;
    }
    for (int signalNumber : {SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(report.name) + ", " + signalName(signalNumber));
      TempDir dir;
      restore(dir.path(), smallLeague());
      ProgramUnderPty program(programPath(), dir.path(), {kSlowPrinter});
      ASSERT_TRUE(program.waitFor("PRESS ANY KEY TO CONTINUE")) << program.describe();
      program.type(std::string("\r7\r") + report.item + "\r");
      ASSERT_TRUE(program.waitFor("PRINTING")) << program.describe();
      program.signal(signalNumber);
      ASSERT_EQ(program.waitForExit(), 128 + signalNumber) << program.describe();
      EXPECT_FALSE(program.diedOfSignal());
      expectTerminalGivenBack(program);
      EXPECT_EQ(leagueFiles(snapshot(dir.path())), printed);
      ++cases;
    }
  }
  std::printf("%d stops by signal while a report was printed\n", cases);
}

// A signal at a random moment from the key that starts a save until the save is over: the
// save is never cut short, so the files are all as they were or all as the complete save
// leaves them, and the program then ends as it should.
TEST(StopSignals, DuringTheSaves) {
  constexpr int kRoundsPerSave = 12;
  std::mt19937 random(4242);
  int stoppedBefore = 0, stoppedAfter = 0;
  for (const SaveCase& c : saveCases()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    restore(dir.path(), c.before);
    Snapshot before, after;
    Clock::duration window;
    {
      ProgramUnderPty program(programPath(), dir.path());
      ASSERT_TRUE(program.waitFor("PRESS ANY KEY TO CONTINUE")) << program.describe();
      program.type(std::string("\r") + c.keys);
      ASSERT_TRUE(program.waitFor(c.readyText)) << program.describe();
      before = leagueFiles(snapshot(dir.path()));
      const auto start = Clock::now();
      program.type(c.finalKey);
      ASSERT_TRUE(program.waitFor(c.doneText)) << program.describe();
      window = Clock::now() - start;
      after = leagueFiles(snapshot(dir.path()));
    }
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(window);
    std::uniform_int_distribution<long long> delay(0, span.count());
    for (int round = 0; round < kRoundsPerSave; ++round) {
      const int signalNumber = round % 2 == 0 ? SIGTERM : SIGHUP;
      restore(dir.path(), c.before);
      ProgramUnderPty program(programPath(), dir.path());
      ASSERT_TRUE(program.waitFor("PRESS ANY KEY TO CONTINUE")) << program.describe();
      program.type(std::string("\r") + c.keys);
      ASSERT_TRUE(program.waitFor(c.readyText)) << program.describe();
      const auto start = Clock::now();
      program.type(c.finalKey);
      program.readUntil(start + std::chrono::microseconds(delay(random)));
      program.signal(signalNumber);
      ASSERT_EQ(program.waitForExit(), 128 + signalNumber) << program.describe();
      EXPECT_FALSE(program.diedOfSignal());
      expectTerminalGivenBack(program);
      const Snapshot now = leagueFiles(snapshot(dir.path()));
      EXPECT_TRUE(now == before || now == after) << "a save was cut short, round " << round;
      EXPECT_EQ(temporaries(dir.path()), std::vector<std::string>{});
      stoppedBefore += now == before && now != after;
      stoppedAfter += now == after;
    }
  }
  std::printf("signals during the saves: %d before the save began, %d after it was complete\n",
              stoppedBefore, stoppedAfter);
}

// A signal at a random moment of the start-up, from the program's first instruction until the
// welcome screen is up: whether it comes before the program has taken over the terminal (the
// signal's default action ends it then) or after, the terminal is left as it was.
TEST(StopSignals, DuringTheStartUp) {
  constexpr int kRounds = 400;
  // The rounds are bounded by time as well; fewer than this would prove too little.
  constexpr int kFewestRounds = 100;
  TempDir dir;
  restore(dir.path(), smallLeague());
  Clock::duration startUp{};
  for (int i = 0; i < 3; ++i) {
    const auto start = Clock::now();
    ProgramUnderPty program(programPath(), dir.path());
    ASSERT_TRUE(program.waitFor("PRESS ANY KEY TO CONTINUE")) << program.describe();
    startUp = std::max(startUp, Clock::now() - start);
  }
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(startUp);
  std::mt19937 random(77);
  std::uniform_int_distribution<long long> delay(0, span.count());
  int beforeTheTerminal = 0, throughTheExit = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  for (int round = 0; round < kRounds && Clock::now() < deadline && !HasFailure(); ++round) {
    const int signalNumber = kStopSignals[round % std::size(kStopSignals)];
    SCOPED_TRACE(signalName(signalNumber) + ", round " + std::to_string(round));
    ProgramUnderPty program(programPath(), dir.path());
    program.readUntil(Clock::now() + std::chrono::microseconds(delay(random)));
    program.signal(signalNumber);
    ASSERT_EQ(program.waitForExit(), 128 + signalNumber) << program.describe();
    expectTerminalGivenBack(program);
    (program.diedOfSignal() ? beforeTheTerminal : throughTheExit) += 1;
  }
  EXPECT_EQ(leagueFiles(snapshot(dir.path())), smallLeague());
  EXPECT_GE(beforeTheTerminal + throughTheExit, kFewestRounds) << "too few signals in the time";
  std::printf(
      "signals during the start-up (%lld us): %d before the terminal was taken over, "
      "%d through the program's own exit\n",
      static_cast<long long>(span.count()), beforeTheTerminal, throughTheExit);
}

// The operator's terminal goes away in the middle of owner entry: the kernel's SIGHUP ends the
// program, no owner is half saved and nothing is left behind.
TEST(StopSignals, TheTerminalGoesAway) {
  TempDir dir;
  restore(dir.path(), smallLeague());
  ProgramUnderPty program(programPath(), dir.path());
  ASSERT_TRUE(program.waitFor("PRESS ANY KEY TO CONTINUE")) << program.describe();
  program.type("\r2\rSMITH\r555\r");
  ASSERT_TRUE(program.waitFor("ENTER FANTASY TEAM NAME:")) << program.describe();
  program.hangUp();
  const std::optional<int> status = program.waitForExit();
  ASSERT_TRUE(status.has_value()) << "the program did not end when its terminal went away";
  // SIGHUP, or the end of the input if the program saw that first.
  EXPECT_TRUE(*status == 128 + SIGHUP || *status == 1) << *status;
  EXPECT_EQ(leagueFiles(snapshot(dir.path())), smallLeague());
  EXPECT_EQ(temporaries(dir.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace league::robustness
