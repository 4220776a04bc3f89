#include "league/posix_file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "console/league_error.h"
#include "league/channels.h"
#include "league/system_calls.h"

namespace league {
namespace {

SystemCalls& sys() {
  return systemCalls();
}

[[noreturn]] void raise(int err, std::string_view step, const std::string& path) {
  throw LeagueError(fileErrorNumber(err),
                    std::string(step) + " " + path + ": " + std::strerror(err));
}

[[noreturn]] void refuse(const std::string& path, std::string_view why) {
  throw LeagueError(kErrNotAPlainFile, path + ": " + std::string(why));
}

// What is in a file's place, when it is not a plain file.
std::string_view kindOf(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a plain file";
}

// A plain file of a league's size; a larger one is no league's file and is neither read into
// memory nor replaced.
void checkPlain(const struct stat& st, const std::string& path) {
  if (!S_ISREG(st.st_mode)) refuse(path, kindOf(st.st_mode));
  if (st.st_size > PosixFileStore::kLargestFile) refuse(path, "larger than any league's file");
}

// The file in a path's place without following a link: nothing when there is none.
std::optional<struct stat> lookAt(const std::string& path) {
  struct stat st;
  if (sys().lstat(path.c_str(), &st) == 0) return st;
  if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
  raise(errno, "stat", path);
}

// Opens a plain file of the folder: no link followed (O_NOFOLLOW), no wait for a writer of a
// FIFO (O_NONBLOCK), then checked by fstat. A failed open of something that is no plain file
// (a device on a file system that allows none, a socket) is refused as what it is.
int openPlain(const std::string& path, int flags, mode_t mode, struct stat& st) {
  int fd = sys().open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
  if (fd < 0) {
    int err = errno;
    if (err != ENOENT) {
      struct stat there;
      if (sys().lstat(path.c_str(), &there) == 0) checkPlain(there, path);
    }
    raise(err, "open", path);
  }
  if (sys().fstat(fd, &st) != 0) {
    int err = errno;
    sys().close(fd);
    raise(err, "stat", path);
  }
  try {
    checkPlain(st, path);
  } catch (...) {
    sys().close(fd);
    throw;
  }
  return fd;
}

// Writes every byte, going on after short writes and interrupted calls. Returns 0 or errno.
int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = sys().write(fd, bytes.data(), bytes.size());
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
  if (sys().close(fd) != 0 && errno != EINTR) return errno;
  return 0;
}

// Makes the rename or removal of a file of the folder durable.
int syncFolder(const std::string& folder) {
  int fd = sys().open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return errno;
  int err = 0;
  // EINVAL: the file system cannot sync a folder at all; there is nothing more to do there.
  if (sys().fsync(fd) != 0 && errno != EINVAL) err = errno;
  sys().close(fd);
  return err;
}

}  // namespace

mode_t newFileMode(const std::string& folder) {
  for (const DataFile& f : kDataFiles) {
    struct stat st {};
    if (sys().lstat((folder + "/" + f.name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
      return st.st_mode & 0666;
  }
  return 0600;
}

int takeFolderLook(int fd, const std::string& folder) {
  if (::geteuid() == 0) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return errno;
    if (sys().fchown(fd, st.st_uid, st.st_gid) != 0) return errno;
  }
  // After the owner: a change of owner clears the set-user and set-group bits.
  if (sys().fchmod(fd, newFileMode(folder)) != 0) return errno;
  return 0;
}

namespace {

class RewriteWriter final : public FileWriter {
 public:
  RewriteWriter(std::string folder, std::string target, std::string temporary, int fd)
      : folder_(std::move(folder)),
        target_(std::move(target)),
        temporary_(std::move(temporary)),
        fd_(fd) {}
  RewriteWriter(const RewriteWriter&) = delete;
  RewriteWriter& operator=(const RewriteWriter&) = delete;
  ~RewriteWriter() override { abandon(); }

  // The old file's owner, group and mode, exactly, whatever the umask made of the mode the
  // file was created with.
  void takeOver(const struct stat& old) {
    if (::geteuid() == 0 && sys().fchown(fd_, old.st_uid, old.st_gid) != 0) fail(errno, "chown");
    // After the owner: a change of owner clears the set-user and set-group bits.
    if (sys().fchmod(fd_, old.st_mode & 07777) != 0) fail(errno, "chmod");
  }

  // A file new to the folder: the league's files' mode and, as root, the folder's owner.
  void takeFolderLookOf(const std::string& folder) {
    if (int err = takeFolderLook(fd_, folder)) fail(err, "chown");
  }

  void write(std::string_view bytes) override {
    if (done_ || fd_ < 0) raise(EBADF, "write", temporary_);
    if (int err = writeAll(fd_, bytes)) fail(err, "write");
  }

  void finish() override {
    if (done_) raise(EBADF, "finish", temporary_);
    if (fd_ < 0) return;  // finished already
    // A failed sync is final: the pages it could not write may already be dropped, so a second
    // sync proves nothing.
    if (synced_ && sys().fsync(fd_) != 0) fail(errno, "sync");
    int fd = std::exchange(fd_, -1);
    // A full disk or a lost network folder may show only here.
    if (int err = closeChecked(fd)) fail(err, "close");
  }

  void commit() override {
    finish();
    if (sys().rename(temporary_.c_str(), target_.c_str()) != 0) fail(errno, "rename");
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
    if (fd_ >= 0) sys().close(std::exchange(fd_, -1));
    if (!done_) sys().unlink(temporary_.c_str());
    done_ = true;
  }

  std::string folder_;
  std::string target_;
  std::string temporary_;
  int fd_;
  bool done_ = false;

 public:
  // Put in place without syncing the file or the folder (rewriteUnsynced).
  bool synced_ = true;
};

class AppendWriter final : public FileWriter {
 public:
  AppendWriter(std::string path, int fd, off_t size)
      : path_(std::move(path)), fd_(fd), size_(size) {}
  AppendWriter(const AppendWriter&) = delete;
  AppendWriter& operator=(const AppendWriter&) = delete;
  ~AppendWriter() override {
    if (fd_ >= 0) sys().close(fd_);
  }

  void write(std::string_view bytes) override {
    if (fd_ < 0) raise(EBADF, "write", path_);
    if (int err = writeAll(fd_, bytes)) {
      // A full disk may take part of the bytes first. Cut them off again, so the file ends
      // with the last whole write and the next record appended is not read as part of a
      // broken one. The folder lock keeps other programs from appending, so the file's size
      // is the one at the open plus every whole write since.
      while (sys().ftruncate(fd_, size_) != 0 && errno == EINTR) {
      }
      fail(err, "write");
    }
    size_ += static_cast<off_t>(bytes.size());
  }

  void finish() override {
    if (fd_ < 0) raise(EBADF, "finish", path_);
    if (sys().fsync(fd_) != 0) fail(errno, "sync");
  }

  void commit() override {
    finish();
    int fd = std::exchange(fd_, -1);
    if (int err = closeChecked(fd)) raise(err, "close", path_);
  }

 private:
  // What the writes before the failure appended stays in the file; the writer is closed.
  [[noreturn]] void fail(int err, std::string_view step) {
    sys().close(std::exchange(fd_, -1));
    raise(err, step, path_);
  }

  std::string path_;
  int fd_;
  off_t size_;
};

}  // namespace

PosixFileStore::PosixFileStore(std::string folder) : folder_(std::move(folder)) {}
PosixFileStore::PosixFileStore(std::string folder, OtherFolder)
    : folder_(std::move(folder)), leagueFolder_(false) {}

std::string PosixFileStore::path(const std::string& name) const {
  return folder_ + "/" + name;
}

std::string PosixFileStore::readAll(const std::string& name) {
  const std::string file = path(name);
  struct stat st;
  int fd = openPlain(file, O_RDONLY, 0, st);
  std::string bytes;
  bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t n = sys().read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      sys().close(fd);
      raise(err, "read", file);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
    // Grown since the fstat: still never more than a league's file in memory.
    if (static_cast<std::int64_t>(bytes.size()) > kLargestFile) {
      sys().close(fd);
      refuse(file, "larger than any league's file");
    }
  }
  sys().close(fd);
  return bytes;
}

std::unique_ptr<FileWriter> PosixFileStore::rewrite(const std::string& name) {
  return rewriteLike(name, name);
}

std::unique_ptr<FileWriter> PosixFileStore::rewriteLike(const std::string& name,
                                                        const std::string& model) {
  return rewriteWith(name, model, true);
}

std::unique_ptr<FileWriter> PosixFileStore::rewriteUnsynced(const std::string& name) {
  return rewriteWith(name, name, false);
}

std::unique_ptr<FileWriter> PosixFileStore::rewriteWith(const std::string& name,
                                                        const std::string& model, bool synced) {
  const std::string target = path(name);
  const std::string temporary = target + std::string(kTemporarySuffix);
  // Only a plain file is ever replaced: a link, FIFO, device or folder in its place stays.
  std::optional<struct stat> old = lookAt(target);
  if (old) checkPlain(*old, target);
  if (model != name) {
    const std::string modelPath = path(model);
    if (std::optional<struct stat> like = lookAt(modelPath)) {
      checkPlain(*like, modelPath);
      old = like;
    }
  }
  // Created with the old file's mode, so that there is never a moment in which the new file
  // can be read by more people than the old one.
  // A new file takes the mode of the league's files (0600 where there are none).
  const mode_t mode = old ? old->st_mode & 0777 : leagueFolder_ ? newFileMode(folder_) : 0666;
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = sys().open(temporary.c_str(), kFlags, mode);
  if (fd < 0 && errno == EEXIST) {
    // Left by a program that was killed while saving: it never reached the rename, so it is
    // garbage. Only one rewrite of a file is open at a time, so it is no live writer's file.
    // Whatever it is, a link included, unlinking removes only the name.
    if (sys().unlink(temporary.c_str()) != 0 && errno != ENOENT) raise(errno, "remove", temporary);
    fd = sys().open(temporary.c_str(), kFlags, mode);
  }
  if (fd < 0) raise(errno, "create", temporary);
  auto writer = std::make_unique<RewriteWriter>(folder_, target, temporary, fd);
  writer->synced_ = synced;
  if (old) {
    writer->takeOver(*old);
  } else if (leagueFolder_) {
    writer->takeFolderLookOf(folder_);
  }
  return writer;
}

std::unique_ptr<FileWriter> PosixFileStore::append(const std::string& name) {
  const std::string file = path(name);
  struct stat st;
  struct stat before {};
  const bool existed = sys().lstat(file.c_str(), &before) == 0;
  int fd = openPlain(file, O_WRONLY | O_APPEND | O_CREAT,
                     leagueFolder_ ? newFileMode(folder_) : 0666, st);
  if (!existed && leagueFolder_) {
    if (int err = takeFolderLook(fd, folder_)) {
      sys().close(fd);
      raise(err, "chown", file);
    }
  }
  return std::make_unique<AppendWriter>(file, fd, st.st_size);
}

bool PosixFileStore::exists(const std::string& name) {
  return lookAt(path(name)).has_value();
}

void PosixFileStore::remove(const std::string& name) {
  const std::string file = path(name);
  if (sys().unlink(file.c_str()) != 0) {
    if (errno == ENOENT) return;
    raise(errno, "remove", file);
  }
  if (int err = syncFolder(folder_)) raise(err, "sync folder", folder_);
}

void PosixFileStore::sync(const std::string& name) {
  const std::string file = path(name);
  int fd = sys().open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0);
  if (fd >= 0) {
    int err = sys().fsync(fd) != 0 ? errno : 0;
    sys().close(fd);
    if (err) raise(err, "sync", file);
  } else if (errno != ENOENT) {
    raise(errno, "open", file);
  }
  if (int err = syncFolder(folder_)) raise(err, "sync folder", folder_);
}

void PosixFileStore::removeStaleTemporaries(const std::vector<std::string>& names) {
  for (const std::string& name : names)
    sys().unlink((path(name) + std::string(kTemporarySuffix)).c_str());
}

}  // namespace league
