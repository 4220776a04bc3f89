// Main-menu item 1: starts a new season with empty master files.
#pragma once

#include "league/session.h"

namespace league {

void newYear(Session& s);

}  // namespace league
