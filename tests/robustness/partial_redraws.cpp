// The terminal shows exactly the screen the program means, key after key, although only what
// changed is drawn: a day of stats entry typed into the real program on a pseudo-terminal,
// with typing slips rubbed out, compared at every key with the screen the same keys give the
// same league in process.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "league/posix_file_store.h"
#include "menu/master_files.h"
#include "menu/session.h"
#include "printer/printer.h"
#include "robustness/program_under_pty.h"
#include "support/temp_dir.h"
#include "support/test_session.h"

namespace league::robustness {
namespace {

struct KeysRanOut {};

// Plays the script's keys, keeping the rows of the screen each time a key is waited for.
class RecordingKeys : public KeySource {
 public:
  explicit RecordingKeys(std::string script) : script_(std::move(script)) {}
  void watch(const Screen& screen) { screen_ = &screen; }
  int waitKey() override {
    std::vector<std::string> rows;
    for (int r = 1; r <= kRows; ++r) {
      std::string row = screen_->rowText(r);
      row.erase(row.find_last_not_of(' ') + 1);
      rows.push_back(row);
    }
    seen.push_back(rows);
    if (next_ == script_.size()) throw KeysRanOut();
    const char c = script_[next_++];
    if (c == '\r') return kKeyEnter;
    if (c == '\x7f') return kKeyBackspace;
    if (c == '\x1b') return kKeyEscape;
    return c;
  }
  std::optional<int> pollKey() override { return std::nullopt; }
  std::vector<std::vector<std::string>> seen;

 private:
  std::string script_;
  std::size_t next_ = 0;
  const Screen* screen_ = nullptr;
};

void writeLeague(const std::string& folder) {
  OwnerTable owners;
  for (int t = 1; t <= 4; ++t)
    owners[t] = OwnerRecord{float(t), "OWNER " + std::to_string(t), "555-0000",
                            "FANTASY TEAM " + std::to_string(t), 0};
  PlayerTable players;
  for (int slot = 1; slot <= 6; ++slot) {
    const std::string team = "MLB TEAM " + std::to_string(10 + (slot - 1) / 3);
    players[slot] = slot == 1 ? PlayerRecord{1, "P", "PITCHING STAFF", team}
                              : PlayerRecord{float(slot % 4 + 1), "R",
                                             "PLAYER NUMBER " + std::to_string(slot), team};
  }
  PosixFileStore store(folder);
  auto write = [&](const std::string& name, const std::string& bytes) {
    auto w = store.rewrite(name);
    w->write(bytes);
    w->commit();
  };
  write("OWNERMAS", ownerFileBytes(owners, 4));
  write("TMPLAYER", playerFileBytes(players, 6, Split::kEntry));
}

TEST(PartialRedraws, TheTerminalShowsTheScreenAfterEveryKey) {
  // Past the welcome screen to the stats entry; a date typed with a slip; a pitching staff of
  // two pitchers and five batters, some figures rubbed out or cleared with Esc; then the print
  // menu and back.
  std::string script =
      " 6\rJUNE 4\x7f"
      "5, 1991\r";
  script += "\r3\r1\r2\r5\rY\r4\r3\r1\r2\rN\rY\r";
  for (int slot = 2; slot <= 6; ++slot) {
    script += slot % 2 == 0 ? "\r47\x7f\r1\r2\r39\x1b"
                              "3\r1\r"
                            : "\r4\r1\r22\x7f\r3\r1\r";
    if (slot < 6) script += "Y\r";
  }
  script +=
      "7\r12\x7f\x7f"
      "9\r";

  TempDir inProcess;
  TempDir onTerminal;
  writeLeague(inProcess.path());
  writeLeague(onTerminal.path());

  std::vector<std::vector<std::string>> screens;
  {
    PosixFileStore store(inProcess.path());
    league::testing::TestSession<RecordingKeys> test(store, script);
    RecordingKeys& recording = test.keys;
    recording.watch(test.console.screen());
    try {
      showWelcome(test.console);
      runMainMenu(test.session);
    } catch (const KeysRanOut&) {
    }
    screens = recording.seen;
  }
  ASSERT_EQ(screens.size(), script.size() + 1);

  ProgramUnderPty league(programPath(), onTerminal.path());
  for (std::size_t i = 0; i <= script.size(); ++i) {
    ASSERT_TRUE(league.waitForRows(1, screens[i]))
        << "before key " << i << " of " << script.size() << "\n"
        << league.describe();
    if (i < script.size()) league.type(std::string(1, script[i]));
  }
  // A resize while the program waits for a key is seen at once, without a key: the program
  // sleeps until the terminal or a signal wakes it. Back at full size, everything is drawn.
  league.resize(24, 80);
  ASSERT_TRUE(league.waitFor("PLEASE ENLARGE THE WINDOW")) << league.describe();
  league.resize(25, 80);
  ASSERT_TRUE(league.waitForRows(1, screens.back())) << league.describe();
  league.type("9\r");
  EXPECT_EQ(league.waitForExit(), 0);
}

// The write() calls a process has made so far, as the kernel counts them.
long writeCalls(pid_t pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  for (std::string name; io >> name;) {
    long value = 0;
    io >> value;
    if (name == "syscw:") return value;
  }
  return -1;
}

TEST(PartialRedraws, EachScreenUpdateGoesOutInOneWrite) {
  // A screen that changes many rows and one that changes a single cell: each reaches the
  // terminal in one write, however many rows and cursor moves it takes.
  TempDir folder;
  writeLeague(folder.path());
  ProgramUnderPty league(programPath(), folder.path());
  ASSERT_TRUE(league.waitFor("PRESS ANY KEY")) << league.describe();
  struct Step {
    const char* key;
    const char* shown;
  };
  for (const Step& step : {Step{" ", "ENTER SELECTION NUMBER:"}, Step{"6", "NUMBER: 6"}}) {
    // Whatever is still on its way out of the screen before settles first.
    league.readUntil(Clock::now() + milliseconds(200));
    const long before = writeCalls(league.pid());
    ASSERT_GE(before, 0) << "no write count for the program";
    league.type(step.key);
    ASSERT_TRUE(league.waitFor(step.shown)) << league.describe();
    league.readUntil(Clock::now() + milliseconds(200));
    EXPECT_EQ(writeCalls(league.pid()) - before, 1) << "after the key '" << step.key << "'";
  }
  league.type("\b9\r");
  EXPECT_EQ(league.waitForExit(), 0);
}

// The times the process has been switched off the processor so far, as the kernel counts
// them: a program that wakes up while it waits adds to them.
long contextSwitches(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  long total = 0;
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
        line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
      total += std::stol(line.substr(line.find(':') + 1));
  }
  return total;
}

// Whether the process sleeps in a read of its standard input.
bool sleepsReadingTheTerminal(pid_t pid) {
  std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  std::string first;
  call >> number >> first;
  return number == 0 && first == "0x0";
}

TEST(PartialRedraws, WaitsForAKeyWithoutWakingUp) {
  // At a question, and again after signals that wake the key wait (a resize, a continue), the
  // program sleeps in one read of the terminal until a key comes: no time-outs, no polling,
  // and the input made blocking again after the signal.
  TempDir folder;
  writeLeague(folder.path());
  ProgramUnderPty league(programPath(), folder.path());
  ASSERT_TRUE(league.waitFor("PRESS ANY KEY")) << league.describe();
  league.type(" ");
  ASSERT_TRUE(league.waitFor("ENTER SELECTION NUMBER:")) << league.describe();
  for (int signalNumber : {0, SIGWINCH, SIGCONT}) {
    SCOPED_TRACE(signalNumber == 0 ? "no signal" : strsignal(signalNumber));
    if (signalNumber == SIGWINCH) league.resize(25, 80);
    if (signalNumber == SIGCONT) league.signal(SIGCONT);
    // What the signal makes the program do settles first.
    league.readUntil(Clock::now() + milliseconds(300));
    const long before = contextSwitches(league.pid());
    league.readUntil(Clock::now() + milliseconds(1500));
    EXPECT_EQ(contextSwitches(league.pid()), before);
    EXPECT_TRUE(sleepsReadingTheTerminal(league.pid()));
  }
  league.type("9\r");
  EXPECT_EQ(league.waitForExit(), 0);
}

}  // namespace
}  // namespace league::robustness
