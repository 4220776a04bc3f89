// The program: reads its command line, then runs a command or the console program.
#include <iostream>
#include <string>
#include <vector>

#include "app/commands/command_line.h"
#include "app/main/console_program.h"

int main(int argc, char** argv) {
  using namespace league;
  std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  int status = runCommandLine(words, commandTable(), runConsoleProgram, std::cout, std::cerr);
  std::cout.flush();
  return status;
}
