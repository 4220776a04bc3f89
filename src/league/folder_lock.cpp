#include "league/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "console/league_error.h"
#include "league/file_store.h"
#include "league/system_calls.h"

namespace league {

std::optional<FolderLock> FolderLock::acquire(const std::string& folder) {
  SystemCalls& sys = systemCalls();
  // flock needs only read access, which a write-protected folder still gives.
  int fd = sys.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) {
    int err = errno;
    throw LeagueError(fileErrorNumber(err), "open " + folder + ": " + std::strerror(err));
  }
  int rc;
  do {
    rc = sys.flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    int err = errno;
    sys.close(fd);
    if (err == EWOULDBLOCK) return std::nullopt;  // another program owns the folder
    throw LeagueError(fileErrorNumber(err), "lock " + folder + ": " + std::strerror(err));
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
  // Closing the only descriptor of the open file description drops the lock.
  if (fd_ >= 0) systemCalls().close(std::exchange(fd_, -1));
}

}  // namespace league
