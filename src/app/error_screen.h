// The error trap's screens: what went wrong in plain words, or the error number.
#pragma once

#include "console/console.h"

namespace league {

// Draws the screen for the error number and waits for one key.
void showErrorScreen(Console& con, int errorNumber);

}  // namespace league
