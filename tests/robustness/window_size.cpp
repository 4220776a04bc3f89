// A terminal that starts smaller than 80 x 25: the program first asks it to resize itself, and
// shows its request to enlarge the window only when the terminal stays small.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "robustness/program_under_pty.h"
#include "support/temp_dir.h"

namespace league::robustness {
namespace {

constexpr std::string_view kWindowSizeRequest = "\033[8;25;80t";
constexpr std::string_view kEnlarge = "PLEASE ENLARGE THE WINDOW TO 80 COLUMNS BY 25 ROWS";
constexpr std::string_view kWelcome = "PRESS ANY KEY TO CONTINUE";

// Reads the program's output until it has asked for the window size.
bool waitForRequest(ProgramUnderPty& league) {
  const auto deadline = Clock::now() + kPatience;
  while (league.output().find(kWindowSizeRequest) == std::string::npos) {
    if (Clock::now() >= deadline) return false;
    league.readUntil(Clock::now() + milliseconds(5));
  }
  return true;
}

TEST(WindowSize, ATerminalThatTakesUpTheRequestShowsTheWelcomeScreenAtOnce) {
  for (auto [rows, columns] : {std::pair{24, 80}, std::pair{25, 79}, std::pair{20, 60}}) {
    SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(columns));
    TempDir dir;
    ProgramUnderPty league(programPath(), dir.path(), {}, rows, columns);
    ASSERT_TRUE(waitForRequest(league)) << league.describe();
    const auto asked = Clock::now();
    league.resize(25, 80);
    ASSERT_TRUE(league.waitFor(kWelcome)) << league.describe();
    // The program waits a second for the terminal; a test answering far later than that (a
    // machine too busy) may see the enlarge request first, which is right then.
    if (Clock::now() - asked < milliseconds(300)) {
      EXPECT_EQ(league.output().find(kEnlarge), std::string::npos) << league.describe();
    }
    league.type("\r9\r");
    EXPECT_EQ(league.waitForExit(), 0);
  }
}

TEST(WindowSize, ATerminalThatStaysSmallGetsTheEnlargeRequest) {
  TempDir dir;
  ProgramUnderPty league(programPath(), dir.path(), {}, 24, 80);
  ASSERT_TRUE(waitForRequest(league)) << league.describe();
  ASSERT_TRUE(league.waitFor(kEnlarge)) << league.describe();
  EXPECT_FALSE(league.screen().contains(kWelcome));
  // The operator enlarges the window by hand.
  league.resize(25, 80);
  ASSERT_TRUE(league.waitFor(kWelcome)) << league.describe();
  league.type("\r9\r");
  EXPECT_EQ(league.waitForExit(), 0);
}

TEST(WindowSize, ATerminalOfTheRightSizeIsNotAsked) {
  for (auto [rows, columns] : {std::pair{25, 80}, std::pair{50, 132}}) {
    TempDir dir;
    ProgramUnderPty league(programPath(), dir.path(), {}, rows, columns);
    ASSERT_TRUE(league.waitFor(kWelcome)) << league.describe();
    league.type("\r9\r");
    EXPECT_EQ(league.waitForExit(), 0);
    EXPECT_EQ(league.output().find(kWindowSizeRequest), std::string::npos);
  }
}

}  // namespace
}  // namespace league::robustness
