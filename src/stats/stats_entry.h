// Main-menu item 6: the day's statistics, player by player, scored and saved.
#pragma once

#include "league/session.h"

namespace league {

void enterGameStats(Session& s);

}  // namespace league
