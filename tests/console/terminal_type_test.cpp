// The terminal types the console program refuses, each with one line naming TERM.
#include "console/terminal/terminal_type.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace league::testing {
namespace {

// Sets TERM for one case and puts back what it was.
class WithTerm {
 public:
  explicit WithTerm(const char* value) {
    if (const char* old = std::getenv("TERM")) old_ = old;
    if (value == nullptr) {
      ::unsetenv("TERM");
    } else {
      ::setenv("TERM", value, 1);
    }
  }
  ~WithTerm() {
    if (old_) {
      ::setenv("TERM", old_->c_str(), 1);
    } else {
      ::unsetenv("TERM");
    }
  }

 private:
  std::optional<std::string> old_;
};

constexpr const char* kRemedy = "; try TERM=xterm-256color";

TEST(TerminalType, RefusesTerminalsThatCannotMoveTheCursorNamingTerm) {
  const std::pair<const char*, std::string> cases[] = {
      {nullptr, "league: TERM is not set"},
      {"", "league: TERM is not set"},
      {"dumb", "league: TERM=dumb cannot move the cursor"},
      {"no-such-terminal", "league: unknown terminal type TERM=no-such-terminal"},
      // A value from outside never reaches the operator's terminal as control characters.
      {"x\033[2J\n", "league: unknown terminal type TERM=x?[2J?"},
  };
  for (const auto& [term, message] : cases) {
    WithTerm with(term);
    EXPECT_EQ(terminalTypeProblem(), message + kRemedy) << (term ? term : "(unset)");
  }
}

TEST(TerminalType, AcceptsTheTerminalsInUse) {
  for (const char* term :
       {"xterm-256color", "screen", "screen-256color", "tmux-256color", "linux", "vt100"}) {
    WithTerm with(term);
    EXPECT_EQ(terminalTypeProblem(), std::nullopt) << term;
  }
}

}  // namespace
}  // namespace league::testing
