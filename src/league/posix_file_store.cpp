#include "league/posix_file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

#include "console/league_error.h"
#include "league/channels.h"
#include "league/new_year.h"

namespace league {
namespace {

constexpr const char* kTemporarySuffix = ".tmp";
constexpr DataFile kDataFiles[] = {kOwnerMaster, kPlayerMaster, kStatsFile, kDailyTotalsFile};

[[noreturn]] void raise(int err, std::string_view step, const std::string& path) {
  throw LeagueError(fileErrorNumber(err),
                    std::string(step) + " " + path + ": " + std::strerror(err));
}

// Writes every byte, going on after short writes and interrupted calls. Returns 0 or errno.
int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A regular file never takes nothing; do not spin if a device does.
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

// Closes a descriptor once. On Linux the descriptor is gone even when close reports EINTR, and
// every caller has synced the data before, so EINTR is not a loss.
int closeChecked(int fd) {
  if (::close(fd) != 0 && errno != EINTR) return errno;
  return 0;
}

// Makes the rename of a file of the folder durable.
int syncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = 0;
  // EINVAL: the file system cannot sync a folder at all; there is nothing more to do there.
  if (::fsync(fd) != 0 && errno != EINVAL) err = errno;
  ::close(fd);
  return err;
}

class RewriteWriter final : public FileWriter {
 public:
  RewriteWriter(std::string folder, std::string target, std::string temporary, int fd,
                bool synced)
      : folder_(std::move(folder)),
        target_(std::move(target)),
        temporary_(std::move(temporary)),
        fd_(fd),
        synced_(synced) {}
  RewriteWriter(const RewriteWriter&) = delete;
  RewriteWriter& operator=(const RewriteWriter&) = delete;
  ~RewriteWriter() override { abandon(); }

  void write(std::string_view bytes) override {
    if (done_ || fd_ < 0) raise(EBADF, "write", temporary_);
    if (int err = writeAll(fd_, bytes)) fail(err, "write");
  }

  void finish() override {
    if (done_) raise(EBADF, "finish", temporary_);
    if (fd_ < 0) return;  // finished already
    struct stat old;
    if (::stat(target_.c_str(), &old) == 0) {
      if (::fchmod(fd_, old.st_mode & 07777) != 0) fail(errno, "chmod");
    } else if (errno != ENOENT) {
      fail(errno, "stat");
    }
    // A failed sync is final: the pages it could not write may already be dropped, so a second
    // sync proves nothing.
    if (synced_ && ::fsync(fd_) != 0) fail(errno, "sync");
    int fd = std::exchange(fd_, -1);
    // A full disk or a lost network folder may show only here.
    if (int err = closeChecked(fd)) fail(err, "close");
  }

  void commit() override {
    finish();
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) fail(errno, "rename");
    done_ = true;  // the temporary file is now the file itself
    if (!synced_) return;
    if (int err = syncFolder(folder_)) raise(err, "sync folder", folder_);
  }

 private:
  [[noreturn]] void fail(int err, std::string_view step) {
    abandon();
    raise(err, step, temporary_);
  }

  // Drops the unfinished file; the old file was never touched.
  void abandon() noexcept {
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    if (!done_) ::unlink(temporary_.c_str());
    done_ = true;
  }

  std::string folder_;
  std::string target_;
  std::string temporary_;
  int fd_;
  bool synced_;
  bool done_ = false;
};

class AppendWriter final : public FileWriter {
 public:
  AppendWriter(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  AppendWriter(const AppendWriter&) = delete;
  AppendWriter& operator=(const AppendWriter&) = delete;
  ~AppendWriter() override {
    if (fd_ >= 0) ::close(fd_);
  }

  void write(std::string_view bytes) override {
    if (fd_ < 0) raise(EBADF, "write", path_);
    struct stat st;
    if (::fstat(fd_, &st) != 0) fail(errno, "stat");
    if (int err = writeAll(fd_, bytes)) {
      // A full disk may take part of the bytes first. Cut them off again, so the file ends
      // with the last whole write and the next record appended is not read as part of a
      // broken one.
      while (::ftruncate(fd_, st.st_size) != 0 && errno == EINTR) {
      }
      fail(err, "write");
    }
  }

  void finish() override {
    if (fd_ < 0) raise(EBADF, "finish", path_);
    if (::fsync(fd_) != 0) fail(errno, "sync");
  }

  void commit() override {
    finish();
    int fd = std::exchange(fd_, -1);
    if (int err = closeChecked(fd)) raise(err, "close", path_);
  }

 private:
  // What the writes before the failure appended stays in the file; the writer is closed.
  [[noreturn]] void fail(int err, std::string_view step) {
    ::close(std::exchange(fd_, -1));
    raise(err, step, path_);
  }

  std::string path_;
  int fd_;
};

}  // namespace

PosixFileStore::PosixFileStore(std::string folder) : folder_(std::move(folder)) {}

std::string PosixFileStore::path(const std::string& name) const {
  return folder_ + "/" + name;
}

std::string PosixFileStore::readAll(const std::string& name) {
  const std::string file = path(name);
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) raise(errno, "open", file);
  std::string bytes;
  struct stat st;
  if (::fstat(fd, &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      raise(err, "read", file);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

std::unique_ptr<FileWriter> PosixFileStore::rewrite(const std::string& name) {
  return rewriteSynced(name, true);
}

std::unique_ptr<FileWriter> PosixFileStore::rewriteUnsynced(const std::string& name) {
  return rewriteSynced(name, false);
}

std::unique_ptr<FileWriter> PosixFileStore::rewriteSynced(const std::string& name, bool synced) {
  const std::string target = path(name);
  const std::string temporary = target + kTemporarySuffix;
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
  int fd = ::open(temporary.c_str(), kFlags, 0666);
  if (fd < 0 && errno == EEXIST) {
    // Left by a program that was killed while saving: it never reached the rename, so it is
    // garbage. Only one rewrite of a file is open at a time, so it is no live writer's file.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) raise(errno, "remove", temporary);
    fd = ::open(temporary.c_str(), kFlags, 0666);
  }
  if (fd < 0) raise(errno, "create", temporary);
  return std::make_unique<RewriteWriter>(folder_, target, temporary, fd, synced);
}

std::unique_ptr<FileWriter> PosixFileStore::append(const std::string& name) {
  const std::string file = path(name);
  int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) raise(errno, "open", file);
  return std::make_unique<AppendWriter>(file, fd);
}

bool PosixFileStore::exists(const std::string& name) {
  const std::string file = path(name);
  struct stat st;
  if (::stat(file.c_str(), &st) == 0) return true;
  if (errno == ENOENT || errno == ENOTDIR) return false;
  raise(errno, "stat", file);
}

void PosixFileStore::remove(const std::string& name) {
  const std::string file = path(name);
  if (::unlink(file.c_str()) != 0) {
    if (errno == ENOENT) return;
    raise(errno, "remove", file);
  }
  if (int err = syncFolder(folder_)) raise(err, "sync folder", folder_);
}

void PosixFileStore::sync(const std::string& name) {
  const std::string file = path(name);
  int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) {
    int err = ::fsync(fd) != 0 ? errno : 0;
    ::close(fd);
    if (err) raise(err, "sync", file);
  } else if (errno != ENOENT) {
    raise(errno, "open", file);
  }
  if (int err = syncFolder(folder_)) raise(err, "sync folder", folder_);
}

void PosixFileStore::removeStaleTemporaries() {
  // Best effort: a temporary that cannot be removed here (a write-protected folder) does no
  // harm, because the next rewrite of its file removes it before it starts.
  for (const DataFile& file : kDataFiles) ::unlink((path(file.name) + kTemporarySuffix).c_str());
  for (const DataFile& file : {kOwnerMaster, kPlayerMaster})
    ::unlink((path(backupName(file)) + kTemporarySuffix).c_str());
}

}  // namespace league
