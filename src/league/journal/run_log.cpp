/*
 * Keeps a run's entries in a file that is only added to, so they can be read back after the
 * program stopped midway. The file is a header naming the run, then records, then zeros allocated
 * ahead. start() or create() writes the header and must come before add(); read() rebuilds the
 * header it expects, demands an exact match and takes records up to the first bad one. The run's
 * token seeds each checksum, tying records to their run. The object also mirrors the used bytes in
 * memory, so add() can restore a log that was cut short.
 */
#include "league/journal/run_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

#include "console/league_error.h"
#include "league/file_store.h"
#include "league/system_calls.h"

namespace league {
namespace {

constexpr char kMagic[16] = {'L', 'E', 'A', 'G', 'U', 'E', ' ', 'R',
                             'U', 'N', ' ', 'L', 'O', 'G', ' ', '1'};
// Magic, token, base, the date's length, the checksum.
constexpr std::size_t kHeaderFixed = 16 + 8 + 8 + 4 + 4;
// A record's head is its length and its checksum, four bytes each, in the machine's own byte
// order.
constexpr std::size_t kRecordHead = 8;
// The longest date a header takes; a typed date is a line of the screen.
constexpr std::size_t kLongestDate = 4096;

// Rounds up to a multiple of 8: 0 stays 0, 5 gives 8, 9 gives 16. Header and records are both
// padded, so each record starts on such a multiple.
constexpr std::size_t padded(std::size_t n) {
  return (n + 7) & ~std::size_t{7};
}

std::uint64_t load64(const char* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// These steps are part of the file format: with another constant or shift, logs already on disk
// would fail their header check and yield no entries.
std::uint64_t mix(std::uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  return h ^ (h >> 33);
}

// A checksum over `bytes`, eight at a time: a record's bytes are read once more for it.
std::uint32_t checksum(std::uint64_t seed, std::string_view bytes) {
  // The length goes into the start value because the tail is filled with zeros: without it, "A"
  // and "A" followed by a zero byte would sum alike.
  std::uint64_t h = mix(seed ^ (bytes.size() * 0x9e3779b97f4a7c15ull));
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    h ^= load64(bytes.data() + i) * 0x9e3779b97f4a7c15ull;
    h = ((h << 31) | (h >> 33)) * 0xc2b2ae3d27d4eb4full;
  }
  std::uint64_t tail = 0;
  std::memcpy(&tail, bytes.data() + i, bytes.size() - i);
  h ^= tail * 0x9e3779b97f4a7c15ull;
  h = mix(h);
  // Never 0, so that space never written (zeros) is never a record.
  const auto folded = static_cast<std::uint32_t>(h ^ (h >> 32));
  return folded ? folded : 1;
}

// Call this straight after the failed step. errno is copied first, since building the message may
// change it.
[[noreturn]] void raiseErrno(std::string_view step, const std::string& path) {
  const int err = errno;
  throw LeagueError(fileErrorNumber(err),
                    std::string(step) + " " + path + ": " + std::strerror(err));
}

std::string headerOf(const RunLogName& run) {
  std::string h(kHeaderFixed, '\0');
  std::memcpy(h.data(), kMagic, 16);
  std::memcpy(h.data() + 16, &run.token, 8);
  std::memcpy(h.data() + 24, &run.base, 8);
  const auto length = static_cast<std::uint32_t>(run.date.size());
  std::memcpy(h.data() + 32, &length, 4);
  h += run.date;
  // The sum is taken while its own field is still zero and before the padding is added. A 10-byte
  // date gives 50 bytes summed and a 56-byte header.
  const std::uint32_t sum = checksum(run.token, h);
  std::memcpy(h.data() + 36, &sum, 4);
  h.resize(padded(h.size()), '\0');
  return h;
}

// The records of a log's bytes if its header names `run`.
std::optional<std::vector<std::string>> recordsOf(std::string_view log, const RunLogName& run) {
  // No value means the log is not this run's; an empty list means it is, with no entry finished
  // yet.
  if (run.date.size() > kLongestDate) return std::nullopt;
  const std::string header = headerOf(run);
  if (log.size() < header.size() || log.substr(0, header.size()) != header) return std::nullopt;
  std::vector<std::string> records;
  std::size_t at = header.size();
  while (at + kRecordHead <= log.size()) {
    std::uint32_t length = 0;
    std::uint32_t sum = 0;
    std::memcpy(&length, log.data() + at, 4);
    std::memcpy(&sum, log.data() + at + 4, 4);
    // Compared by subtraction, which the loop's condition keeps from going below zero. A record
    // torn by a crash ends the list here or at the checksum, and those before it are kept.
    if (length > log.size() - at - kRecordHead) break;
    const std::string_view bytes = log.substr(at + kRecordHead, length);
    if (checksum(run.token, bytes) != sum) break;
    records.emplace_back(bytes);
    at += kRecordHead + padded(length);
  }
  return records;
}

// Returns -1, with errno set, only when the open itself fails; later failures close the file and
// raise. O_NOFOLLOW refuses a symbolic link as the last part of the path, and O_NONBLOCK keeps a
// named pipe from blocking the open before the type check.
int openChecked(const std::string& path, int flags, mode_t mode, struct stat& st) {
  const SystemCalls& sys = systemCalls();
  const int fd = sys.open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
  if (fd < 0) return -1;
  if (sys.fstat(fd, &st) != 0) {
    const int err = errno;
    sys.close(fd);
    errno = err;
    raiseErrno("stat", path);
  }
  if (!S_ISREG(st.st_mode) || static_cast<std::uint64_t>(st.st_size) > RunLog::kLargest) {
    sys.close(fd);
    throw LeagueError(kErrNotAPlainFile, path + " is not a plain file of a run log's size");
  }
  return fd;
}

}  // namespace

// Zero is replaced by 1, so a token is never 0.
std::uint64_t newRunLogToken() {
  std::random_device device;
  const std::uint64_t t = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  return t ? t : 1;
}

std::unique_ptr<RunLog> RunLog::create(const std::string& path, const RunLogName& run,
                                       mode_t mode) {
  if (run.date.size() > kLongestDate)
    throw LeagueError(kErrNotAPlainFile, path + ": the run's date is too long for its log");
  const SystemCalls& sys = systemCalls();
  struct stat st {};
  int fd = -1;
  try {
    fd = openChecked(path, O_RDWR | O_CREAT | O_EXCL, mode, st);
  } catch (const LeagueError&) {
    // Made by this call (O_EXCL), so nobody else's file.
    sys.unlink(path.c_str());
    throw;
  }
  // An existing file ends up here through O_EXCL and is left untouched.
  if (fd < 0) raiseErrno("open", path);
  // From here the object owns the descriptor, so the failure path below resets it to close the
  // file before unlinking.
  std::unique_ptr<RunLog> log(new RunLog(path, fd, run.token));
  try {
    // As root, the folder's owner and group, so that its owner keeps the log; then the mode
    // asked for, whatever the process's umask.
    if (::geteuid() == 0) {
      // "a/b/log" gives "a/b/." and a bare "log" gives ".", as npos + 1 wraps to 0.
      const std::string folder = path.substr(0, path.find_last_of('/') + 1) + ".";
      struct stat owner {};
      if (::stat(folder.c_str(), &owner) == 0 && sys.fchown(fd, owner.st_uid, owner.st_gid) != 0)
        raiseErrno("chown", path);
    }
    if (sys.fchmod(fd, mode) != 0) raiseErrno("chmod", path);
    // Space is taken now, so a full disk shows at the start and not amid the entries. The zeros
    // also end the reading: a head of zeros carries sum 0, which checksum() never returns.
    if (sys.fallocate(fd, 0, static_cast<off_t>(kFirstSize)) != 0) raiseErrno("allocate", path);
    log->size_ = kFirstSize;
    log->written_ = headerOf(run);
    log->writeAt(log->written_, 0);
    log->end_ = log->written_.size();
  } catch (const LeagueError&) {
    log.reset();
    sys.unlink(path.c_str());
    throw;
  }
  return log;
}

// Takes over the file already at the path, keeping its allocated space, and otherwise removes it
// and creates a new one. A date too long goes to create() first, which raises before that file is
// touched.
std::unique_ptr<RunLog> RunLog::start(const std::string& path, const RunLogName& run, mode_t mode) {
  if (run.date.size() > kLongestDate) return create(path, run, mode);
  const SystemCalls& sys = systemCalls();
  struct stat st {};
  int fd = -1;
  try {
    fd = openChecked(path, O_RDWR, 0, st);
  } catch (const LeagueError&) {
    // Not a plain file of a log's size: made again below, if it can be removed.
  }
  if (fd < 0) {
    remove(path);
    return create(path, run, mode);
  }
  std::unique_ptr<RunLog> log(new RunLog(path, fd, run.token));
  const auto size = static_cast<std::size_t>(st.st_size);
  // Only a file this process could have made, with no other name: never another file's bytes.
  const bool ours = st.st_nlink == 1 && st.st_uid == ::geteuid() && size >= kFirstSize &&
                    size % kFirstSize == 0 && (st.st_mode & 07777) == mode;
  try {
    if (!ours) throw LeagueError(kErrNotAPlainFile, path + " is not a log to take over");
    if (sys.fallocate(fd, 0, static_cast<off_t>(size)) != 0) raiseErrno("allocate", path);
    log->size_ = size;
    // A log that was not retired is cleared whole first.
    char head[kHeaderFixed] = {};
    // retire() zeroes from offset 0, so a nonzero byte in the head means old records may lie
    // beyond the new header.
    const ssize_t got = sys.pread(fd, head, sizeof head, 0);
    if (got < 0) raiseErrno("read", path);
    if (std::any_of(head, head + got, [](char c) { return c != 0; }))
      log->writeAt(std::string(size, '\0'), 0);
    log->written_ = headerOf(run);
    log->writeAt(log->written_, 0);
  } catch (const LeagueError&) {
    log.reset();
    remove(path);
    return create(path, run, mode);
  }
  log->end_ = log->written_.size();
  return log;
}

// Zeroes the used part but keeps the file and its allocated size for a later start(). Nothing may
// be added to this object afterwards, as its header is gone from file and memory.
void RunLog::retire() noexcept {
  // Best effort: a log left with its records is the log of no run on record, ignored.
  try {
    if (end_ > 0) writeAt(std::string(end_, '\0'), 0);
  } catch (const LeagueError&) {
  }
  written_.clear();
  end_ = 0;
}

void RunLog::writeAt(std::string_view bytes, std::size_t at) {
  const SystemCalls& sys = systemCalls();
  while (!bytes.empty()) {
    const ssize_t n = sys.pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) raiseErrno("write", path_);
    // A write of nothing sets no errno, so it is reported as a full disk instead of looping
    // forever.
    if (n == 0) {
      errno = ENOSPC;
      raiseErrno("write", path_);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
    at += static_cast<std::size_t>(n);
  }
}

// Doubles until the need fits, so sizes stay multiples of kFirstSize, which start() checks. size_
// must not be 0, or the doubling would not end; it changes only once the space is allocated.
void RunLog::grow(std::size_t needed) {
  std::size_t size = size_;
  while (size < needed) size *= 2;
  if (size > kLargest) throw LeagueError(kErrDiskFull, "write " + path_ + ": the run log is full");
  if (systemCalls().fallocate(fd_, 0, static_cast<off_t>(size)) != 0) raiseErrno("allocate", path_);
  size_ = size;
}

// The entry is handed to the system but not synced here: it outlives the program's end, though not
// surely a power failure.
void RunLog::add(std::string_view bytes) {
  const SystemCalls& sys = systemCalls();
  // A log cut short by someone else is written again whole, so no entry kept is lost.
  struct stat st {};
  if (sys.fstat(fd_, &st) != 0) raiseErrno("stat", path_);
  if (static_cast<std::uint64_t>(st.st_size) < end_) {
    if (sys.fallocate(fd_, 0, static_cast<off_t>(size_)) != 0) raiseErrno("allocate", path_);
    writeAt(written_, 0);
  }
  // A 5-byte entry takes 8 for the head and 8 for its padded bytes, so end_ moves by 16.
  const std::size_t next = end_ + kRecordHead + padded(bytes.size());
  if (next > size_) grow(next);
  std::string record(kRecordHead + padded(bytes.size()), '\0');
  const auto length = static_cast<std::uint32_t>(bytes.size());
  const std::uint32_t sum = checksum(token_, bytes);
  std::memcpy(record.data(), &length, 4);
  std::memcpy(record.data() + 4, &sum, 4);
  std::memcpy(record.data() + kRecordHead, bytes.data(), bytes.size());
  writeAt(record, end_);
  // Updated only after the whole write succeeded, so written_ stays end_ bytes long and an entry
  // that failed halfway is overwritten by the next one.
  written_ += record;
  end_ = next;
}

RunLog::~RunLog() {
  systemCalls().close(fd_);
}

std::optional<std::vector<std::string>> RunLog::read(const std::string& path,
                                                     const RunLogName& run) {
  const SystemCalls& sys = systemCalls();
  struct stat st {};
  const int fd = openChecked(path, O_RDONLY, 0, st);
  if (fd < 0) {
    // errno is still that of the open. A missing log is an ordinary answer; other failures raise.
    if (errno == ENOENT) return std::nullopt;
    raiseErrno("open", path);
  }
  std::string log(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  while (got < log.size()) {
    const ssize_t n = sys.read(fd, log.data() + got, log.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      sys.close(fd);
      errno = err;
      raiseErrno("read", path);
    }
    // The file may have shrunk since its size was taken; the resize below drops the part not read.
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  sys.close(fd);
  log.resize(got);
  return recordsOf(log, run);
}

// lstat looks at the name itself, so a dangling symbolic link counts as existing. A failure of any
// kind gives false.
bool RunLog::exists(const std::string& path) {
  struct stat st {};
  return systemCalls().lstat(path.c_str(), &st) == 0;
}

// A log already gone counts as removed, so callers need not check first.
void RunLog::remove(const std::string& path) {
  if (systemCalls().unlink(path.c_str()) != 0 && errno != ENOENT) raiseErrno("remove", path);
}

}  // namespace league
