// One program at a time owns a folder. The owner holds an exclusive flock on the folder itself
// for as long as the FolderLock lives. A folder cannot be deleted or replaced from under a
// running program the way a file can, so removing any file of the folder never lets a second
// program in; the data files are never locked, since every save replaces them, and no lock
// file is made. A descriptor open only for reading also leaves the folder's file system free
// to be made read-only while the program runs.
//
// A program that only reads the journal where it cannot open it as usual (see Journal) holds
// the lock shared while it reads; acquire() waits a little for such a reader to finish.
//
// flock locks belong to an open file description, so a second acquire() fails even from the
// same process while the first lock is held.
#pragma once

#include <optional>
#include <string>

namespace league {

class FolderLock {
 public:
  // The lock on the folder, or nothing when another program holds it. A write-protected
  // folder can be locked too; a missing folder raises its file error number.
  static std::optional<FolderLock> acquire(const std::string& folder = ".");

  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

  bool held() const { return fd_ >= 0; }
  // Whether a FolderLock of this process holds the folder: no other program writes it then.
  static bool heldByThisProcess(const std::string& folder);
  // Lets the folder go before the object ends.
  void release() noexcept;

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace league
