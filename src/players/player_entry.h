// Main-menu item 3: adds rostered players and saves the roster sorted by team.
#pragma once

#include "menu/session.h"

namespace league {

void enterPlayers(Session& s);

}  // namespace league
