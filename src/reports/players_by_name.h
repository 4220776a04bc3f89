// Print-menu selection 8: every rostered player in order of name, on the printer. One list,
// pitching staffs and batters interleaved, with a heading block wherever the kind of line
// changes and at the top of every page; there is no title.
#pragma once

#include "menu/session.h"

namespace league {

void reportPlayersByName(Session& s);

}  // namespace league
