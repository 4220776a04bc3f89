// Main-menu item 2: adds owners behind those on file.
#pragma once

#include "menu/session.h"

namespace league {

void enterOwners(Session& s);

}  // namespace league
