#include "app/commands/day_import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/commands/exit_status.h"
#include "app/commands/journal_lines.h"
#include "boxscores/box_lines.h"
#include "league/channels.h"
#include "league/journal/commit_name.h"
#include "league/journal/folder_recovery.h"
#include "league/journal/journal.h"
#include "league/journal/recovered_files.h"
#include "league/posix_file_store.h"

namespace league {
namespace {

// Whether a commit that raised an error is in the journal all the same: a failed sync of the
// journal may leave it recorded, and then it is put in place the next time the folder is
// opened. Telling the user that such a day was not saved would make them import it twice.
// It must be asked on a connection opened when no other is open, which reads the journal's log
// afresh as the next opening of the folder will.
std::optional<std::int64_t> recordedAfterAll(const std::string& folder, std::int64_t after,
                                             const CommitName& what) {
  try {
    std::unique_ptr<Journal> journal = Journal::openForReading(folder);
    if (!journal) return std::nullopt;
    for (const CommitInfo& c : journal->history())
      if (c.number > after && c.what == what.text()) return c.number;
  } catch (const LeagueError&) {
  }
  return std::nullopt;
}

std::string lineOf(const std::string& file, int line) {
  return line ? file + ":" + std::to_string(line) + ":" : file + ":";
}

// Whether the day's date is the latest stats day's: a second import of the same day.
bool isLatestStatsDay(FileStore& store, const std::string& date) {
  if (!store.exists(kDailyTotalsFile.name)) return false;
  const std::optional<std::string> latest = dailyTotalsDate(store.readAll(kDailyTotalsFile.name));
  return latest && *latest == date;
}

}  // namespace

std::optional<std::string> readDayFile(const std::string& path, std::ostream& err) {
  // "-" is standard input, read as it comes. Any other file is opened without blocking on a
  // FIFO nobody writes to: whatever it is, it is looked at first, and must be a plain file.
  const bool standardInput = path == "-";
  const int fd = standardInput ? ::dup(STDIN_FILENO)
                               : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    err << "league: " << path << ": " << std::strerror(errno) << '\n';
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || (!standardInput && !S_ISREG(st.st_mode))) {
    const bool folder = S_ISDIR(st.st_mode);
    ::close(fd);
    err << "league: " << path << ": "
        << (folder ? std::strerror(EISDIR)
                   : "not a plain file (a device, a FIFO or a socket; give - to read standard "
                     "input)")
        << '\n';
    return std::nullopt;
  }
  // A plain file never blocks; it is read as usual.
  if (!standardInput) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > kMaxBoxScoreBytes) {
    ::close(fd);
    err << "league: " << path << ": the file is larger than " << (kMaxBoxScoreBytes >> 20)
        << " MB: no box score is that long\n";
    return std::nullopt;
  }
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err << "league: " << path << ": " << std::strerror(errno) << '\n';
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > kMaxBoxScoreBytes) {
      ::close(fd);
      err << "league: " << path << ": the file is larger than " << (kMaxBoxScoreBytes >> 20)
          << " MB: no box score is that long\n";
      return std::nullopt;
    }
  }
  ::close(fd);
  return bytes;
}

int importTheDay(CommandContext& context, const std::vector<DayFile>& files, const DayImport& how) {
  std::ostream& err = context.err;
  const DayImport* a = &how;
  PosixFileStore folderFiles(context.folder);
  ImportedDay day;
  std::int64_t latestCommit = 0;
  // Kept open until the commit is made: while one connection is open, the next one opens
  // without reading the journal's whole write-ahead log again.
  std::unique_ptr<Journal> journal;
  try {
    journal = Journal::openForReading(context.folder);
    // Taking up an unfinished run puts back the players and owners its entries left, which
    // would undo the imported day's totals for them.
    if (const std::optional<UnfinishedRun> run = journal ? journal->unfinishedRun() : std::nullopt;
        run && !run->entries.empty()) {
      err << "league: the stats-entry run of \"" << run->date
          << "\" was left unfinished: go on with it or drop it at main-menu item 6 before "
             "importing a day\n";
      return kExitFailure;
    }
    RecoveredFiles store(journal.get(), folderFiles);
    latestCommit = store.latestCommit();
    day = importBoxDay(loadLeague(store), files, a->date);
    if (!a->again && isLatestStatsDay(store, a->date)) {
      err << "league: the latest stats day is already \"" << a->date
          << "\": importing it again would count it twice (give --again if that is meant)\n";
      return kExitFailure;
    }
  } catch (const ImportError& e) {
    std::string file = e.file;
    if (file.empty() && files.size() == 1) file = files[0].name;
    err << "league: " << (file.empty() ? std::string() : lineOf(file, e.line) + " ") << e.what()
        << '\n';
    return kExitFailure;
  } catch (const LeagueFilesError& e) {
    err << "league: " << e.what() << '\n';
    return kExitFailure;
  } catch (const LeagueError& e) {
    err << "league: the league's files cannot be read: " << fileErrorText(e) << '\n';
    return kExitFailure;
  }

  if (a->dryRun) {
    context.out << "dry run: nothing written\n" << daySummaryText(day.summary, a->verbose);
    return kExitSuccess;
  }
  const FolderState changes = {{kStatsFile.name, day.statsFile},
                               {kDailyTotalsFile.name, day.dailyTotals},
                               {kOwnerMaster.name, day.ownerMaster},
                               {kPlayerMaster.name, day.playerMaster}};
  const CommitName what = CommitName::stats(a->date);
  CommitResult commit;
  try {
    commit = commitToFolder(context.folder, what, changes);
  } catch (const LeagueError& e) {
    journal.reset();
    const std::optional<std::int64_t> recorded =
        recordedAfterAll(context.folder, latestCommit, what);
    if (!recorded) {
      err << "league: the day was not saved: " << fileErrorText(e) << '\n';
      return kExitFailure;
    }
    commit = CommitResult{*recorded, false};
  }
  context.out << daySummaryText(day.summary, a->verbose);
  if (commit.number == 0) {
    context.out << "nothing to save: the league's files already hold this day\n";
  } else {
    context.out << "saved as commit " << commit.number << " (" << what.text() << ")\n";
  }
  // Past the commit point the day stands: what could not be written now is written when the
  // folder is next opened.
  if (!commit.applied)
    err << "league: the day is commit " << commit.number
        << " in the journal, but its files could not all be written yet; they are put in place "
           "the next time the league is opened\n";
  return kExitSuccess;
}

}  // namespace league
