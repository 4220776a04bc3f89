// The table of commands, in the order --help lists them. A command's line is uncommented (or
// added) when its file is written.
#include "app/commands/command.h"

namespace league {

const std::vector<const Command*>& commandTable() {
  static const std::vector<const Command*> table = {
      &kHistoryCommand,

      &kUndoCommand,

      &kRestoreCommand,

      &kImportCommand,

      &kFetchCommand,

      &kExportCommand,

      &kPrintCommand,

      &kTeamsCommand,

      &kJournalCommand,
  };
  return table;
}

}  // namespace league
