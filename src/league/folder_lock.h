// One program at a time owns a folder. The owner holds an exclusive flock on LEAGUE.LCK in
// the folder for as long as the FolderLock lives; the data files themselves are never locked,
// since every save replaces them with a new file.
//
// flock locks belong to an open file description, so a second acquire() fails even from the
// same process while the first lock is held.
#pragma once

#include <optional>
#include <string>

namespace league {

inline constexpr const char* kFolderLockName = "LEAGUE.LCK";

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
  // Lets the folder go before the object ends. The lock file stays in the folder.
  void release() noexcept;

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace league
