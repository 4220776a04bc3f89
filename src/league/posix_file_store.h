// The FileStore over the files of one folder on disk, by POSIX calls made through the table of
// system calls (system_calls.h), so that tests can fail or stop it at any one of them.
//
// Only plain files are read or written. Every file is opened without following a symbolic
// link and without waiting (a FIFO cannot hang the program), and must then be a plain file of
// at most kLargestFile bytes; anything else in its place (a symbolic link, a FIFO, a device, a
// folder, a larger file) raises kErrNotAPlainFile and is left as it is: never read into
// memory, written through or replaced.
//
// rewrite() creates NAME.tmp beside NAME with the old file's mode from the start (and, when
// run as root, its owner and group), writes it, syncs it, renames it over NAME on commit() and
// syncs the folder, so NAME is always either the whole old file or the whole new one. Any
// failure removes NAME.tmp and raises the error number of the errno (fileErrorNumber). A
// failure of the folder sync comes after the rename: the new file is in place, but the error
// is still raised because its durability is not known.
//
// append() writes straight to the file; finish() syncs it and commit() syncs and closes it. A
// write that fails leaves nothing of itself in the file, even when the disk took part of it.
//
// A writer whose operation failed, or that was committed, is closed: calling it again raises
// 100 + EBADF. Writers must not outlive their store's folder being in use, but they hold no
// reference to the store itself.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "league/file_store.h"

namespace league {

// How a file the program creates in `folder` is made: with the mode of the league's existing
// data files (0600 where there are none, since OWNERMAS holds telephone numbers).
mode_t newFileMode(const std::string& folder);
// A file just created in `folder` given that mode and, when run as root, the folder's owner
// and group, so that its owner can go on saving. 0 or the errno of the failure.
int takeFolderLook(int fd, const std::string& folder);

class PosixFileStore : public FileStore {
 public:
  // No league's file is larger: the player file of a full league is a few tens of kilobytes.
  static constexpr std::int64_t kLargestFile = 16 * 1024 * 1024;
  // The suffix of a rewrite's temporary file: NAME.tmp.
  static constexpr std::string_view kTemporarySuffix = ".tmp";

  explicit PosixFileStore(std::string folder = ".");
  // A folder that is not a league's (an export's): its new files are made as open() makes
  // them (0666 less the umask), with no owner given.
  struct OtherFolder {};
  PosixFileStore(std::string folder, OtherFolder);

  std::string readAll(const std::string& name) override;
  std::unique_ptr<FileWriter> rewrite(const std::string& name) override;
  std::unique_ptr<FileWriter> rewriteLike(const std::string& name,
                                          const std::string& model) override;
  std::unique_ptr<FileWriter> append(const std::string& name) override;
  // False when nothing is in the file's place; an error other than "not found" is raised.
  bool exists(const std::string& name) override;
  void remove(const std::string& name) override;
  std::unique_ptr<FileWriter> rewriteUnsynced(const std::string& name) override;
  void sync(const std::string& name) override;

  // Removes the temporary files a killed program may have left for these files (NAME.tmp for
  // each NAME), and nothing else. Best effort: a temporary that cannot be removed here (a
  // write-protected folder) does no harm, because the next rewrite of its file removes it
  // before it starts. Called at start-up, once the folder lock is held.
  void removeStaleTemporaries(const std::vector<std::string>& names);

  const std::string& folder() const { return folder_; }
  // The path of a file of the folder.
  std::string path(const std::string& name) const;

 private:
  std::unique_ptr<FileWriter> rewriteWith(const std::string& name, const std::string& model,
                                          bool synced);
  std::string folder_;
  bool leagueFolder_ = true;
};

}  // namespace league
