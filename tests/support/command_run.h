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

}  // namespace league::testing
