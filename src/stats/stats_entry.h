// Main-menu item 6: the day's statistics, player by player, scored and saved.
//
// The operator types the date of the games, pages through the roster on the browse screen
// (N next, T the next team, P previous, X leave) and types the numbers of every player who
// played, on the pitching form for a pitching staff and on the batting form for everyone
// else. Each finished entry is scored at once and appended to TMSTATS.TMP; leaving the run
// rewrites DAILYTOT.TMP, OWNERMAS and TMPLAYER together.
#pragma once

#include "menu/session.h"

namespace league {

void enterGameStats(Session& s);

}  // namespace league
