// Print-menu selections 1 and 2: every rostered player with his season statistics and
// points, best first; the pitching staffs ("P") with their columns, then the batters ("R" and
// "I"). Players with any other code are not listed.
#pragma once

#include "menu/session.h"
#include "reports/report_framework.h"

namespace league {

void reportPlayerTotals(Session& s, Destination to);

}  // namespace league
