// The spine of the program: the welcome screen once, then the main menu until item 9.
#pragma once

#include "menu/session.h"

namespace league {

void showWelcome(Console& con);
// Runs the menu until item 9 ends the program. Every error a menu function raises is caught
// here: its channels are closed, its printout abandoned, and its error screen shown.
void runMainMenu(Session& s);
// Item 9: the screen is left cleared in blue and every file closed.
void endProgram(Session& s);

}  // namespace league
