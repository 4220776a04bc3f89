// Main-menu item 5: pages through the roster and changes players on it. The season totals of
// a player turned into a pitching staff, or given a new name, are taken anew; the roster is
// sorted by team and TMPLAYER rewritten when the update ends.
#pragma once

#include "menu/session.h"

namespace league {

void updatePlayers(Session& s);

}  // namespace league
