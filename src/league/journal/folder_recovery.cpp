#include "league/journal/folder_recovery.h"

#include <unistd.h>

#include <cerrno>

#include "console/league_error.h"
#include "league/channels.h"
#include "league/posix_file_store.h"

namespace league {

namespace {

FileBytes readOne(FileStore& files, const std::string& name) {
  // A missing file gives no value, while an empty one gives an empty string; the two compare as
  // different.
  if (!files.exists(name)) return std::nullopt;
  return files.readAll(name);
}

// The files changed by commits from `first` on.
std::set<std::string> filesChangedSince(Journal& j, std::int64_t first) {
  // With commits 5, 6 and 7 and `first` 6, this gives the files of 6 and 7, each once. Only names
  // are needed, since the caller takes the bytes from the latest state.
  std::set<std::string> names;
  for (const CommitInfo& c : j.history())
    if (c.number >= first) names.insert(c.files.begin(), c.files.end());
  return names;
}

void recover(Journal& j, FileStore& files) {
  // Every page read once before anything of the journal is applied.
  j.checkPages();
  std::set<std::string> behind;
  const std::optional<std::int64_t> unapplied = j.unapplied();
  if (unapplied) behind = filesChangedSince(j, *unapplied);
  // A run on record may have been left by a program that wrote TMSTATS.TMP as the run went on.
  if (j.unfinishedRun()) behind.insert(kStatsFile.name);
  if (!behind.empty()) {
    const FolderState latest = j.latestState();
    const std::int64_t latestNumber = j.latestNumber();
    // What each file was before the commits not yet put in place: a file still so, or
    // already as the journal has it, holds nothing the journal lacks.
    const FolderState before = unapplied ? j.stateAfter(*unapplied - 1) : latest;
    FolderState target;
    FolderState outside;
    for (const std::string& name : behind) {
      auto it = latest.find(name);
      if (it == latest.end()) continue;
      target[name] = it->second;
      const FileBytes now = readOne(files, name);
      auto was = before.find(name);
      if (now != it->second && (was == before.end() || now != was->second)) outside[name] = now;
    }
    // Bytes the journal does not hold (a file edited by hand after a crash) are recorded
    // before the roll-forward replaces them, and stay restorable like any other commit.
    if (!outside.empty()) {
      FolderState back;
      for (const auto& [name, bytes] : outside) back[name] = target[name];
      j.record({{CommitName::changedOutside().text(), outside},
                {CommitName::putBack(latestNumber).text(), back}});
    }
    putInPlace(files, target, /*synced=*/true);
  }
  if (unapplied || j.unapplied()) j.markApplied();
  // The entries a killed run left in its log are kept in the journal from now on.
  j.foldRunLog();
  // The files are the bytes just recorded, so the commit is wholly in place: marked so, a
  // later start does not take it for one to roll forward and write these bytes over a file
  // edited by hand since.
  if (!j.record({{CommitName::changedOutside().text(), readDataFiles(files)}}).empty())
    j.markApplied();
}

}  // namespace

// A skipped name is left out of the result, unlike a missing file, which is listed without a value
// and would count as a removal.
FolderState readDataFiles(FileStore& files, const std::set<std::string>& skip) {
  FolderState state;
  for (const std::string& name : journalledFileNames())
    if (!skip.count(name)) state[name] = readOne(files, name);
  return state;
}

void putInPlace(FileStore& files, const FolderState& state, bool synced, bool compare) {
  for (const auto& [name, bytes] : state) {
    if (compare && readOne(files, name) == bytes) {
      // Equal bytes may still be only in the system's cache after an earlier unsynced write.
      if (synced) files.sync(name);
      continue;
    }
    if (!bytes) {
      files.remove(name);
      continue;
    }
    std::unique_ptr<FileWriter> w = synced ? files.rewrite(name) : files.rewriteUnsynced(name);
    w->write(*bytes);
    w->commit();
  }
}

bool folderCanBeWritten(const std::string& folder) {
  return ::access(folder.c_str(), W_OK) == 0;
}

void recoverFolder(const std::string& folder, FileStore& files) {
  std::unique_ptr<Journal> j = Journal::openForWriting(folder);
  recover(*j, files);
  // Each session starts with an empty log.
  j->checkpoint();
}

void recoverFolder(const std::string& folder) {
  PosixFileStore files(folder);
  recoverFolder(folder, files);
}

CommitResult commitToFolder(const std::string& folder,
                            const std::function<std::optional<NewCommit>(Journal&)>& make) {
  PosixFileStore files(folder);
  std::unique_ptr<Journal> j = Journal::openForWriting(folder);
  recover(*j, files);
  const std::optional<NewCommit> commit = make(*j);
  if (!commit) return {};
  j->foldLogOnClose();
  const std::vector<std::int64_t> numbers = recordOrFind(j, {*commit});
  // Asked again because recordOrFind() may have replaced `j` with a new connection, which does not
  // inherit the setting.
  j->foldLogOnClose();
  if (numbers.empty()) return {};
  // The commit point is passed: the commit stands whatever happens next.
  CommitResult result{numbers.back(), true};
  try {
    putInPlace(files, commit->changes, /*synced=*/true);
    j->markApplied();
  } catch (const LeagueError&) {
    // Also reached when the files are in place but the mark could not be written.
    result.applied = false;
  }
  return result;
}

CommitResult commitToFolder(const std::string& folder, const CommitName& what,
                            const FolderState& changes) {
  return commitToFolder(folder, [&](Journal&) {
    return std::optional<NewCommit>(NewCommit{what.text(), changes});
  });
}

std::int64_t commitChanges(const std::string& folder, const CommitName& what,
                           const FolderState& changes) {
  return commitToFolder(folder, what, changes).number;
}

}  // namespace league
