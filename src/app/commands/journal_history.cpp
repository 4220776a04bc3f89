#include "app/commands/journal_history.h"

#include "console/league_error.h"
#include "league/channels.h"
#include "league/posix_file_store.h"

namespace league {

std::unique_ptr<LeagueHistory> openJournalHistory(const std::string&) {
  return nullptr;
}

LeagueFiles currentFiles(const std::string& folder) {
  PosixFileStore store(folder);
  LeagueFiles files;
  for (const DataFile& f : {kOwnerMaster, kPlayerMaster, kStatsFile, kDailyTotalsFile}) {
    try {
      files[f.name] = store.readAll(f.name);
    } catch (const LeagueError& e) {
      if (e.number != kErrFileNotFound) throw;
      files[f.name] = std::nullopt;
    }
  }
  return files;
}

}  // namespace league
