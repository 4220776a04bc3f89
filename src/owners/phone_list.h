// Main-menu item 8: the owners with their telephone numbers, on the screen.
#pragma once

#include "league/session.h"

namespace league {

void showOwnerPhoneList(Session& s);

}  // namespace league
