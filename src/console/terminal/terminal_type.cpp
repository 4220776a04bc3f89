/*
 * Looks TERM up in the terminfo database and turns each way it can fail into one line of text,
 * with nullopt meaning the terminal will do. The entry is loaded only to answer the question and
 * is released again.
 */
#include "console/terminal/terminal_type.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace league {
namespace {

constexpr const char* kRemedy = "; try TERM=xterm-256color";

// TERM as it may be shown: a value from outside never sends control characters to the
// operator's terminal.
std::string shown(const char* term) {
  std::string text;
  for (const char* p = term; *p != '\0' && text.size() < 64; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    text += c >= 32 && c <= 126 ? static_cast<char>(c) : '?';
  }
  return text;
}

}  // namespace

std::optional<std::string> terminalTypeProblem() {
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    return std::string("league: TERM is not set") + kRemedy;
  }
  int status = 0;
  // The status pointer makes setupterm return on failure; given null, it would print its own
  // message and exit the program.
  if (setupterm(term, STDOUT_FILENO, &status) != OK) {
    if (status == 1) {
      return "league: TERM=" + shown(term) + " cannot move the cursor" + kRemedy;
    }
    return "league: unknown terminal type TERM=" + shown(term) + kRemedy;
  }
  // A missing capability comes back as null or as (char*)-1. The answer is reduced to a bool here
  // because del_curterm frees the entry the pointer refers to.
  const char* cursorAddress = tigetstr("cup");
  bool addressable = cursorAddress != nullptr && cursorAddress != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  if (!addressable) {
    return "league: TERM=" + shown(term) + " cannot move the cursor" + kRemedy;
  }
  return std::nullopt;
}

}  // namespace league
