// The league's files as the folder's recovery will leave them, read without writing anything:
// a file of a commit recorded in the journal but not yet wholly put in place is the journal's.
// Every other file is the folder's own, as the recovery records it. For a command that reads
// the league before it commits, beside a folder it must not change first.
#pragma once

#include <cstdint>
#include <string>

#include "league/data_files.h"
#include "league/forwarding_file_store.h"
#include "league/journal/journal.h"

namespace league {

class RecoveredFiles : public ForwardingFileStore {
 public:
  // journal: the folder's, or null when it has none yet.
  RecoveredFiles(Journal* journal, FileStore& inner);

  std::string readAll(const std::string& name) override;
  bool exists(const std::string& name) override;

  // The journal's latest commit when the files were read (0: none).
  std::int64_t latestCommit() const { return latestCommit_; }

 private:
  FolderState fromJournal_;
  std::int64_t latestCommit_ = 0;
};

}  // namespace league
