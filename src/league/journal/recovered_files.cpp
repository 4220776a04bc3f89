/*
 * Reads through a snapshot taken in the constructor: names found in it are answered from the
 * journal's bytes, and the others pass to the inner store.
 */
#include "league/journal/recovered_files.h"

#include <optional>

#include "console/league_error.h"

namespace league {

RecoveredFiles::RecoveredFiles(Journal* journal, FileStore& inner) : ForwardingFileStore(inner) {
  if (!journal) return;
  latestCommit_ = journal->latestNumber();
  const std::optional<std::int64_t> unapplied = journal->unapplied();
  if (!unapplied) return;
  const FolderState latest = journal->latestState();
  // With commits 7 to 9 and 8 the first unapplied, a file named only in 7 is left to the folder;
  // one in 8 and 9 gets the same latest bytes twice.
  for (const CommitInfo& c : journal->history())
    if (c.number >= *unapplied)
      for (const std::string& name : c.files)
        if (auto it = latest.find(name); it != latest.end()) fromJournal_[name] = it->second;
}

std::string RecoveredFiles::readAll(const std::string& name) {
  auto it = fromJournal_.find(name);
  if (it == fromJournal_.end()) return ForwardingFileStore::readAll(name);
  // An entry without bytes is a removed file, missing here even while the folder still has it.
  if (!it->second) throw LeagueError(kErrFileNotFound, name);
  return *it->second;
}

bool RecoveredFiles::exists(const std::string& name) {
  auto it = fromJournal_.find(name);
  return it == fromJournal_.end() ? ForwardingFileStore::exists(name) : it->second.has_value();
}

}  // namespace league
