// Main-menu item 7: the print menu and its reports.
#pragma once

#include "menu/session.h"

namespace league {

void runPrintMenu(Session& s);

}  // namespace league
