#include "league/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "console/league_error.h"
#include "league/file_store.h"

namespace league {

std::optional<FolderLock> FolderLock::acquire(const std::string& folder) {
  const std::string path = folder + "/" + kFolderLockName;
  // flock needs only read access. A descriptor open for writing would also keep the folder's
  // file system from being made read-only while the program runs, and could not be had at all
  // in a write-protected folder, where the league can still be looked at and printed.
  int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0 && fileErrorNumber(errno) == kErrWriteProtected) {
    // A write-protected folder that has no lock file yet, and never will: every program that
    // starts there locks the folder itself instead.
    fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  if (fd < 0) {
    int err = errno;
    throw LeagueError(fileErrorNumber(err), "open " + path + ": " + std::strerror(err));
  }
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return std::nullopt;  // another program owns the folder
    throw LeagueError(fileErrorNumber(err), "lock " + path + ": " + std::strerror(err));
  }
  return FolderLock(fd);
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FolderLock::~FolderLock() {
  release();
}

void FolderLock::release() noexcept {
  // Closing the only descriptor of the open file description drops the lock. The file is left
  // in place: removing it would let a program that opened it a moment ago lock a file that no
  // longer has a name while a third program locks a new one.
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

}  // namespace league
