// The built program run as an operator runs it: in a folder of its own, on a pseudo-terminal
// of 80 x 25, with keys typed into the terminal and the screen read back through a terminal
// emulator. Everything waits against a deadline, so a program that hangs fails the test
// instead of stopping it.
//
//   ProgramUnderPty league(kProgram, dir.path());
//   league.waitFor("PRESS ANY KEY TO CONTINUE");
//   league.type("\r2\r");
//   league.stop(SIGTERM);
//   EXPECT_EQ(league.waitForExit(), 143);
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "robustness/terminal_emulator.h"

namespace league::robustness {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The path of the program under test, as the build gives it.
const char* programPath();

// How long a test waits for anything the program should do at once. Generous, because the
// tests also run under the sanitizers on a busy machine.
inline constexpr milliseconds kPatience{15000};

class ProgramUnderPty {
 public:
  // Starts the program in folder with TERM=xterm-256color; environment holds more NAME=value
  // settings (LEAGUE_PRINTER is unset unless it is given there). The terminal has rows x
  // columns cells; the emulator reading it always has 25 x 80.
  ProgramUnderPty(const std::string& program, const std::string& folder,
                  const std::vector<std::string>& environment = {}, int rows = 25,
                  int columns = 80);
  ~ProgramUnderPty();
  ProgramUnderPty(const ProgramUnderPty&) = delete;
  ProgramUnderPty& operator=(const ProgramUnderPty&) = delete;

  pid_t pid() const { return pid_; }

  // Writes keys to the terminal as if typed: "\r" is Enter.
  void type(std::string_view keys);
  // Reads the program's output until the screen shows text; false after the timeout.
  bool waitFor(std::string_view text, milliseconds timeout = kPatience);
  // Reads the program's output until rows first, first + 1, ... of the screen are exactly
  // these (without trailing blanks); false after the timeout.
  bool waitForRows(int first, const std::vector<std::string>& rows,
                   milliseconds timeout = kPatience);
  // Reads the program's output until the deadline, whatever it shows.
  void readUntil(Clock::time_point deadline);

  void signal(int signalNumber);
  // Changes the terminal's size, as a window resized by the operator: the program is told
  // with SIGWINCH.
  void resize(int rows, int columns);
  // Every byte the program has written so far.
  const std::string& output() const { return output_; }
  // Closes the terminal's other side, as when the operator's terminal window is closed: the
  // kernel then sends SIGHUP to the program. The screen stays as it was last read.
  void hangUp();
  // The exit status once the program has ended: its exit code, or 128 + the signal that
  // killed it. Nothing if it is still running after the timeout.
  std::optional<int> waitForExit(milliseconds timeout = kPatience);
  bool running() const { return pid_ > 0; }
  // Whether the program was killed by a signal rather than ending through its own exit path.
  bool diedOfSignal() const { return diedOfSignal_; }

  const TerminalEmulator& screen() const { return screen_; }
  std::string row(int r) const { return screen_.row(r); }
  // The terminal's line settings now, and as they were before the program started.
  termios lineSettings() const;
  const termios& initialLineSettings() const { return initial_; }
  // For messages of failing tests: the screen as it stands.
  std::string describe() const;

 private:
  // Reads what is there within the wait; false once the terminal has no writer any more.
  bool readSome(milliseconds wait);
  void reap(int status);

  int master_ = -1;
  pid_t pid_ = -1;
  std::optional<int> status_;
  bool diedOfSignal_ = false;
  termios initial_{};
  TerminalEmulator screen_;
  std::string output_;
};

}  // namespace league::robustness
