// The run log: LEAGUE.DB-run beside the journal, the finished entries of the stats-entry run
// going on, kept at the cost of a memory copy each.
//
// The file is allocated on disk ahead of the entries (so writing it seldom meets a full disk)
// and each entry is written to it with one pwrite(), so an entry added is in the system's page
// cache at once: a kill of the program keeps it. A power loss may lose the latest entries, as a
// log without a sync of its own may. The log is never mapped: a file cut short by someone else
// (truncate) would kill a mapping's writer with SIGBUS. Its bytes are kept in memory as well,
// so a log found cut short is written again whole before the next entry, and no entry kept is
// lost.
//
// Layout (integers little-endian as the machine holds them; the log never leaves the machine
// that wrote it, and a log it cannot read is only ignored):
//   header: the magic "LEAGUE RUN LOG 1" (16 bytes), the run's token (8), its base commit (8),
//           the date's length (4), a checksum of all of it and the date (4), the date, padded
//           to a multiple of 8;
//   records, one per entry: its length (4), a checksum of the length, the bytes and the token
//           (4), the bytes, padded to a multiple of 8.
// The records end at the first one whose checksum does not hold: the zeros of the space not
// yet used, or a record a kill cut short. The token is chosen afresh for every log and kept
// with the run in the journal, so a log left from another run is never taken for this one.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace league {

inline constexpr const char* kRunLogSuffix = "-run";

// The run a log belongs to.
struct RunLogName {
  std::uint64_t token = 0;
  std::int64_t base = 0;
  std::string date;
};

class RunLog {
 public:
  // The space allocated at first, and the most a log may take.
  static constexpr std::size_t kFirstSize = 64 * 1024;
  static constexpr std::size_t kLargest = 16 * 1024 * 1024;

  // A new, empty log of the run at `path`, which must not exist. Raises the file's error.
  static std::unique_ptr<RunLog> create(const std::string& path, const RunLogName& run,
                                        mode_t mode);
  // The same, taking over the log a run of this session left empty (see retire()) when it is
  // still there and this process's own plain file: it is allocated already, and removing a
  // file and allocating one again costs the disk more than the whole run's entries.
  // Anything else at `path` is removed first.
  static std::unique_ptr<RunLog> start(const std::string& path, const RunLogName& run, mode_t mode);
  // The entries of the log at `path` if it is the log of `run`; nullopt when there is no log
  // or it is another run's. A log that is not a regular file, or too large, raises an error.
  static std::optional<std::vector<std::string>> read(const std::string& path,
                                                      const RunLogName& run);
  // Whether anything is at `path`.
  static bool exists(const std::string& path);
  // Removes the log at `path`, if there is one. Raises the failure.
  static void remove(const std::string& path);

  RunLog(const RunLog&) = delete;
  RunLog& operator=(const RunLog&) = delete;
  ~RunLog();

  // One entry at the end of the log, growing it when full. Raises the failure to grow it.
  void add(std::string_view bytes);
  // The run is over: every byte it wrote is cleared, so the file, left in place for the next
  // run of the session, is the log of no run (its header names none) and all zeros.
  void retire() noexcept;
  const std::string& path() const { return path_; }

 private:
  RunLog(std::string path, int fd, std::uint64_t token)
      : path_(std::move(path)), fd_(fd), token_(token) {}
  void grow(std::size_t needed);
  // `bytes` at `at`, whole; raises the failure.
  void writeAt(std::string_view bytes, std::size_t at);

  std::string path_;
  int fd_;
  std::uint64_t token_;
  std::string written_;   // every byte of the log so far: the header and the records
  std::size_t size_ = 0;  // allocated
  std::size_t end_ = 0;   // where the next record goes
};

// A fresh token for a new log.
std::uint64_t newRunLogToken();

}  // namespace league
