#include "league/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "console/league_error.h"
#include "league/file_store.h"
#include "league/system_calls.h"

namespace league {
namespace {

// How long acquire() waits for readers: 25 times 20 ms.
constexpr int kReaderWaits = 25;

// The folders this process holds, by device and inode.
std::mutex heldMutex;
std::multiset<std::pair<dev_t, ino_t>>& heldFolders() {
  static std::multiset<std::pair<dev_t, ino_t>> held;
  return held;
}

std::optional<std::pair<dev_t, ino_t>> identityOf(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return std::pair<dev_t, ino_t>(st.st_dev, st.st_ino);
}

void noteHeld(int fd, bool held) {
  const std::optional<std::pair<dev_t, ino_t>> id = identityOf(fd);
  if (!id) return;
  std::lock_guard<std::mutex> guard(heldMutex);
  if (held) {
    heldFolders().insert(*id);
  } else if (auto it = heldFolders().find(*id); it != heldFolders().end()) {
    heldFolders().erase(it);
  }
}

}  // namespace

bool FolderLock::heldByThisProcess(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return false;
  std::lock_guard<std::mutex> guard(heldMutex);
  return heldFolders().count({st.st_dev, st.st_ino}) != 0;
}

std::optional<FolderLock> FolderLock::acquire(const std::string& folder) {
  SystemCalls& sys = systemCalls();
  // flock needs only read access, which a write-protected folder still gives.
  int fd = sys.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) {
    int err = errno;
    throw LeagueError(fileErrorNumber(err), "open " + folder + ": " + std::strerror(err));
  }
  int rc;
  // A reader holding the lock shared lets it go within moments; a program keeps it.
  for (int tries = 0;; ++tries) {
    do {
      rc = sys.flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0 || errno != EWOULDBLOCK || tries == kReaderWaits) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (rc != 0) {
    int err = errno;
    sys.close(fd);
    if (err == EWOULDBLOCK) return std::nullopt;  // another program owns the folder
    throw LeagueError(fileErrorNumber(err), "lock " + folder + ": " + std::strerror(err));
  }
  noteHeld(fd, true);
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
  if (fd_ < 0) return;
  noteHeld(fd_, false);
  systemCalls().close(std::exchange(fd_, -1));
}

}  // namespace league
