/*
 * Runs one command with both its streams caught in strings, going through the argument check,
 * prepare and run in that order.
 */
#include "support/command_run.h"

#include <sstream>
#include <utility>

#include "app/commands/command_line.h"
#include "app/commands/exit_status.h"

namespace league::testing {

CommandRun runCommand(const Command& command, const std::string& folder,
                      std::vector<std::string> arguments) {
  std::ostringstream out, err;
  if (!checkCommandArguments(command, arguments, err)) return {kExitUsage, out.str(), err.str()};
  CommandContext context{folder, std::move(arguments), out, err};
  // What the frame does before the lock, then the command.
  if (command.prepare) {
    // A status other than 0 ends it here, with what was printed so far, and run is not called.
    if (const int status = command.prepare(context)) return {status, out.str(), err.str()};
  }
  const int status = command.run(context);
  return {status, out.str(), err.str()};
}

}  // namespace league::testing
