// Runs a command of the command line in-process, as the frame does: its arguments checked
// first (a usage error is status 2 and runs nothing), then the command itself, with what it
// printed on either stream.
#pragma once

#include <string>
#include <vector>

#include "app/commands/command.h"

namespace league::testing {

struct CommandRun {
  int status;
  std::string out;
  std::string err;
};

CommandRun runCommand(const Command& command, const std::string& folder,
                      std::vector<std::string> arguments);

// The whole command line, `league -C FOLDER WORDS...`, through the frame with the real table
// (the console program, if the words ask for it, stands in as status 99). The frame changes
// into FOLDER; the test's own folder is taken back after, so that a later test does not start
// in a folder that has been removed.
CommandRun runCommandLineIn(const std::string& folder, std::vector<std::string> words);

}  // namespace league::testing
