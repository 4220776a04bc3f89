// Main-menu item 8: the owners with their telephone numbers, on the screen.
#pragma once

#include <string_view>

#include "menu/session.h"

namespace league {

// teamNumber, ownerName, and a 20-position text: the telephone number here, the fantasy
// team's name in the owners-and-players report.
inline constexpr std::string_view kOwnerLineTemplate =
    " ##  \\                 \\ \\                  \\ ";

void showOwnerPhoneList(Session& s);

}  // namespace league
