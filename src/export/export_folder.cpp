#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/league_error.h"
#include "export/exports.h"
#include "league/posix_file_store.h"
#include "league/system_calls.h"

namespace league {
namespace {

[[noreturn]] void raise(int err, std::string_view step, const std::string& path) {
  throw LeagueError(fileErrorNumber(err),
                    std::string(step) + " " + path + ": " + std::strerror(err));
}

// Trailing slashes are skipped before the separator is looked for: "a/b/" gives "a", "/b" gives
// "/" and a bare "b" gives ".".
std::string parentOf(const std::string& folder) {
  std::string::size_type slash = folder.find_last_not_of('/');
  slash = slash == std::string::npos ? std::string::npos : folder.rfind('/', slash);
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return folder.substr(0, slash);
}

// Makes the folder, and its entry in its parent durable, when it does not exist yet.
void makeFolder(const std::string& folder) {
  if (::mkdir(folder.c_str(), 0777) != 0) {
    // An existing entry is no failure yet; the stat below decides whether it is a folder, and
    // anything else raises ENOTDIR.
    if (errno != EEXIST) raise(errno, "create folder", folder);
  } else {
    std::string parent = parentOf(folder);
    SystemCalls& sys = systemCalls();
    int fd = sys.open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd >= 0) {
      // Some file systems cannot sync a folder and answer EINVAL, which is let pass. The error is
      // kept in a variable because close may overwrite errno.
      int failed = sys.fsync(fd) != 0 && errno != EINVAL ? errno : 0;
      sys.close(fd);
      if (failed) raise(failed, "sync folder", parent);
    }
  }
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0) raise(errno, "open folder", folder);
  if (!S_ISDIR(st.st_mode)) raise(ENOTDIR, "open folder", folder);
}

}  // namespace

std::vector<ExportFile> exportFiles(const LeagueView& view, const PageOptions& page) {
  return {{"standings.csv", standingsCsv(view)},
          {"players.csv", playersCsv(view)},
          {"days.csv", daysCsv(view)},
          {"league.json", leagueJson(view)},
          {"index.html", seasonPage(view, page)}};
}

void writeExportFolder(const std::string& folder, const std::vector<ExportFile>& files) {
  makeFolder(folder);
  PosixFileStore store(folder, PosixFileStore::OtherFolder{});
  // Every target is looked at before any is replaced: a link or anything else but a plain
  // file in one's place refuses the whole export, rather than leaving it half new.
  for (const ExportFile& file : files) {
    const std::string target = store.path(file.name);
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      throw LeagueError(kErrNotAPlainFile,
                        target + " is not a plain file (" +
                            (S_ISLNK(st.st_mode) ? "a symbolic link" : "not a file") +
                            "): nothing was exported");
  }
  for (const ExportFile& file : files) {
    // A temporary file left by an export that was killed would stand in the way.
    std::string leftover = store.path(file.name) + ".tmp";
    if (systemCalls().unlink(leftover.c_str()) != 0 && errno != ENOENT)
      raise(errno, "remove", leftover);
    std::unique_ptr<FileWriter> writer = store.rewrite(file.name);
    writer->write(file.bytes);
    writer->commit();
  }
}

}  // namespace league
