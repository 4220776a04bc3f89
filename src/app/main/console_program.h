// The console program: the league on an 80 x 25 terminal, in the current folder.
#pragma once

namespace league {

// Takes the folder, the terminal and the printer, shows the welcome screen and runs the main
// menu until item 9 or a stop. Returns the program's exit status; a folder that another
// program holds, or a terminal it cannot use, is one line on stderr and status 1.
int runConsoleProgram();

}  // namespace league
