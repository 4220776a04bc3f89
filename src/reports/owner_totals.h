// Print-menu selections 3 and 4: the league standings, every owner with his fantasy team and
// season points, highest first. At most 20 lines, so neither destination pages.
#pragma once

#include "menu/session.h"
#include "reports/report_framework.h"

namespace league {

void reportOwnerTotals(Session& s, Destination to);

}  // namespace league
