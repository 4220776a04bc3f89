// Print-menu selections 5 and 6: the rosters. Each owner in OWNERMAS order with his number,
// name and fantasy team, then the players whose ownerNumber is the owner's position in the
// file, in TMPLAYER order. Nothing is sorted.
#pragma once

#include <string_view>

#include "menu/session.h"
#include "reports/report_framework.h"

namespace league {

// A roster line: ownerNumber, positionCode, playerName, mlbTeam.
inline constexpr std::string_view kRosterLineTemplate =
    "## !  \\                \\ \\                 \\  ";

void reportOwnersAndPlayers(Session& s, Destination to);

}  // namespace league
