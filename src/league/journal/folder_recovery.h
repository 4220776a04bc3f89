// The journal and the data files of a folder brought into agreement: at start-up, and for a
// command that changes the league. The folder's lock is held by the caller.
//
// Start-up, in this order:
//   1. a commit recorded but not known to be wholly on disk is rolled forward: every file it
//      changed that differs from the journal is written again, every other one synced;
//   2. an unfinished stats-entry run on record puts TMSTATS.TMP back as it was before the run
//      (a run of this program never writes it before its commit, but a journal may come from a
//      program that did), and the entries of its run log are folded into the journal, where
//      they wait;
//   3. a data file whose bytes differ from the journal's latest state (edited by hand,
//      damaged, written by another program, removed) is recorded as a commit "changed outside
//      the program", so no later save destroys bytes the journal does not hold.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "league/file_store.h"
#include "league/journal/commit_name.h"
#include "league/journal/journal.h"

namespace league {

// The data files as they are in the folder, except those named in `skip`.
FolderState readDataFiles(FileStore& files, const std::set<std::string>& skip = {});

// Each file of `state` put in place where the folder differs from it (rewritten, or removed
// where the state has none). Synced: each file made durable, the ones that already agree too;
// otherwise the new files are only put in place.
// Without `compare`, every file of the state is written.
void putInPlace(FileStore& files, const FolderState& state, bool synced, bool compare = true);

// Whether the folder can be written at all; one that cannot runs without a journal.
bool folderCanBeWritten(const std::string& folder);

// Start-up. Raises the error of a data file or journal that cannot be read or written, with
// a message naming it.
void recoverFolder(const std::string& folder, FileStore& files);
// The same on the folder's own files.
void recoverFolder(const std::string& folder);

struct CommitResult {
  std::int64_t number = 0;  // 0: nothing changed, nothing recorded
  bool applied = true;      // false: recorded, put in place at the next start-up
};
// A command's commit: the start-up steps, then the commit recorded (the commit point), then
// put in place and synced. A failure before the commit point raises its error and changes
// nothing; after it, the commit stands and the failure is reported in `applied`.
CommitResult commitToFolder(const std::string& folder, const CommitName& what,
                            const FolderState& changes);
// The same for a commit that depends on the journal as the start-up steps leave it (undo,
// restore): `make` gives the commit, or nothing to record nothing.
CommitResult commitToFolder(const std::string& folder,
                            const std::function<std::optional<NewCommit>(Journal&)>& make);
// The commit's number, or 0 when the changes change nothing.
std::int64_t commitChanges(const std::string& folder, const CommitName& what,
                           const FolderState& changes);

}  // namespace league
