// The command line of the program:
//
//   league [-C DIR | --folder DIR]               the console program, in DIR or here
//   league [-C DIR | --folder DIR] COMMAND ...   a command of the table
//   league --help | -h                           the usage, on stdout
//   league --version                             "league" and the version
//
// The words are checked before anything else happens: an unknown option or command, or a
// command's wrong arguments, is a usage error (status 2) with nothing in the folder touched
// and no lock taken. Only then does the program change into DIR, take the folder's lock for
// a command that changes the league, and run the command or the console program.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "app/commands/command.h"

namespace league {

// What a good command line asks for.
struct Invocation {
  enum class Kind { kConsoleProgram, kCommand, kHelp, kCommandHelp, kVersion };
  Kind kind = Kind::kConsoleProgram;
  // The folder of -C DIR or --folder DIR; nothing for the current folder.
  std::optional<std::string> folder;
  // The command to run, or whose usage to show.
  const Command* command = nullptr;
  // The words after the command's name.
  std::vector<std::string> arguments;
};

using CommandTable = std::span<const Command* const>;

// Reads the words after the program's name. Writes "league: ..." and the usage line to err
// and gives nothing on a usage error. A command's own arguments are not checked here.
std::optional<Invocation> parseCommandLine(const std::vector<std::string>& words,
                                           CommandTable table, std::ostream& err);

// The full usage: the synopsis, the commands, the options, the environment and the files.
void writeHelp(std::ostream& out, CommandTable table);
// The one-line synopsis and where to find more, after a usage error.
void writeUsageLine(std::ostream& err);
// Checks a command's arguments: true when they are good; otherwise writes "league: FAULT" and
// the command's usage line, "usage: league [-C DIR] USAGE", to err and gives false.
bool checkCommandArguments(const Command& command, const std::vector<std::string>& arguments,
                           std::ostream& err);

// The console program, started in its folder (the program has already changed into it).
using ConsoleProgram = int (*)();

// The whole command line: parses, checks, changes into the folder, locks, and runs. Returns
// the program's exit status. Nothing a command throws leaves it: that is one line and
// status 1.
//
// After a command, its output is finished by `finishOutput` (the program's: flushes and
// closes standard output), which gives 0 or the errno of its failure; a failure there, or a
// stream `out` that failed, is one line on err saying whether the command's change was made,
// and status 1. A closed pipe (EPIPE) ends the command quietly.
using FinishOutput = int (*)();
int runCommandLine(const std::vector<std::string>& words, CommandTable table,
                   ConsoleProgram consoleProgram, std::ostream& out, std::ostream& err,
                   FinishOutput finishOutput = nullptr);

}  // namespace league
