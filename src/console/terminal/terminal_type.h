// Whether the terminal type in TERM can show the program at all: it must be known to the
// system and able to move the cursor to any cell. Checked before the program takes its
// folder, so that a terminal it cannot use changes nothing.
#pragma once

#include <optional>
#include <string>

namespace league {

// One line for stderr, naming TERM and the usual remedy, when the terminal type in TERM
// cannot be used; nothing when it can.
std::optional<std::string> terminalTypeProblem();

}  // namespace league
