// A command of the command line: `league [-C DIR] NAME ARGUMENTS`.
//
// Each command lives in its own file, src/app/commands/<name>_command.cpp, defines one
// `extern const Command k<Name>Command` and has one line in the table of command_table.cpp.
// The frame (command_line.h) finds the command by name and calls checkArguments, which looks
// at the words only; then, for a command that changes the league, it takes the folder's lock
// (one line and status 1 while another program holds it); then it calls run(). A command
// writes its results to out and its messages, each starting "league: ", to err; a usage
// error's message and usage line are the frame's.
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace league {

struct CommandContext {
  // The league's folder: the folder of -C DIR (the program has changed into it), or ".".
  std::string folder;
  // The words after the command's name.
  std::vector<std::string> arguments;
  std::ostream& out;
  std::ostream& err;
  // What the command's prepare() read before the lock (the bytes of import's files, in the
  // order it read them).
  std::vector<std::string> inputs = {};
};

struct Command {
  std::string_view name;     // "import"
  std::string_view usage;    // "import FILE --date TEXT [--again] [--dry-run]"
  std::string_view summary;  // one line for --help
  // The frame takes the folder's lock before run() and holds it until run() returns.
  bool changesLeague;
  // Checks the arguments and touches nothing: what is wrong with them, or nothing when they
  // are good. On a fault the frame writes "league: FAULT" and the usage line to err and exits 2
  // without taking the lock.
  std::optional<std::string> (*checkArguments)(const std::vector<std::string>& arguments);
  // Returns an exit status (exit_status.h). The lock is held if changesLeague.
  int (*run)(CommandContext& context);
  // Run before the lock is taken, for what must not wait while holding it (reading a FIFO, a
  // terminal): a status other than 0 ends the command there. May be null.
  int (*prepare)(CommandContext& context) = nullptr;
};

// The date option, "--date TEXT" or "--date=TEXT", read the one way for every command that
// takes one. isDateOption: whether a word opens it. dateOptionValue: the text of the option
// at words[at], moving `at` past a separate value; nothing when "--date" is the last word.
bool isDateOption(std::string_view word);
std::optional<std::string> dateOptionValue(const std::vector<std::string>& words, std::size_t& at);

// Every command, in the order --help lists them.
const std::vector<const Command*>& commandTable();

// The commands, each defined in its own <name>_command.cpp.
extern const Command kHistoryCommand;
extern const Command kUndoCommand;
extern const Command kRestoreCommand;
extern const Command kImportCommand;
extern const Command kFetchCommand;
extern const Command kExportCommand;
extern const Command kPrintCommand;
extern const Command kJournalCommand;
extern const Command kTeamsCommand;

}  // namespace league
