// The league's journal as the exports and the reprints read it.
#pragma once

#include <memory>
#include <string>

#include "export/league_history.h"

namespace league {

// The journal of the folder, opened for reading only; nothing when the folder has none.
std::unique_ptr<LeagueHistory> openJournalHistory(const std::string& folder);

// The data files of the folder as they are now, read and never written; a missing file
// is nothing.
FolderState currentFiles(const std::string& folder);

}  // namespace league
