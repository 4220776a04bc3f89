// The FileStore over the files of one folder on disk, by POSIX calls.
//
// rewrite() writes NAME.tmp beside NAME and, on commit(), gives it the old file's mode,
// syncs it, renames it over NAME and syncs the folder, so NAME is always either the whole old
// file or the whole new one. Any failure removes NAME.tmp and raises the error number of the
// errno (fileErrorNumber). A failure of the folder sync comes after the rename: the new file is
// in place, but the error is still raised because its durability is not known.
//
// append() writes straight to the file; finish() syncs it and commit() syncs and closes it. A
// write that fails leaves nothing of itself in the file, even when the disk took part of it.
//
// A writer whose operation failed, or that was committed, is closed: calling it again raises
// 100 + EBADF. Writers must not outlive their store's folder being in use, but they hold no
// reference to the store itself.
#pragma once

#include <memory>
#include <string>

#include "league/file_store.h"

namespace league {

class PosixFileStore : public FileStore {
 public:
  explicit PosixFileStore(std::string folder = ".");

  std::string readAll(const std::string& name) override;
  std::unique_ptr<FileWriter> rewrite(const std::string& name) override;
  std::unique_ptr<FileWriter> append(const std::string& name) override;
  // False when the file is missing; an error other than "not found" is raised.
  bool exists(const std::string& name) override;
  void remove(const std::string& name) override;
  std::unique_ptr<FileWriter> rewriteUnsynced(const std::string& name) override;
  void sync(const std::string& name) override;

  // Removes the temporary files a killed program may have left beside the four data files
  // (OWNERMAS.tmp, TMPLAYER.tmp, TMSTATS.TMP.tmp, DAILYTOT.TMP.tmp) and the new year's copies
  // (OWNERMAS.BAK.tmp, TMPLAYER.BAK.tmp), and nothing else. Called at start-up, once the
  // folder lock is held.
  void removeStaleTemporaries();

  const std::string& folder() const { return folder_; }
  // The path of a file of the folder.
  std::string path(const std::string& name) const;

 private:
  std::unique_ptr<FileWriter> rewriteSynced(const std::string& name, bool synced);
  std::string folder_;
};

}  // namespace league
