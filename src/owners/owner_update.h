// Main-menu item 4: corrects the texts of one owner on file.
#pragma once

#include "menu/session.h"

namespace league {

void updateOwners(Session& s);

}  // namespace league
