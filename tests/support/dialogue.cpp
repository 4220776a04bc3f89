/*
 * Reads the fixture's screen back as text, and writes the two master files with nothing but their
 * terminator lines, the state of a league without owners or players.
 */
#include "support/dialogue.h"

#include "league/record_format.h"
#include "support/screen_rows.h"

namespace league::testing {

std::string DialogueTest::row(int r) const {
  return trimmedRow(console.screen(), r);
}

std::string DialogueTest::dump() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    std::string s = row(r);
    if (!s.empty()) out += std::to_string(r) + ": " + s + "\n";
  }
  return out;
}

void DialogueTest::startEmptyLeague() {
  dir.write("OWNERMAS", kOwnerTerminatorLine);
  dir.write("TMPLAYER", kPlayerTerminatorLine);
}

}  // namespace league::testing
