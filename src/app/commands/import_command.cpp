// league import FILE --date TEXT [--again] [--dry-run]: a day's statistics from a CSV file,
// with exactly the result of typing them into the stats-entry run, committed to the journal
// as one change of the league ("stats TEXT"), so that undo takes it back. Nothing is written
// unless the whole file is good.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sstream>

#include "app/commands/command.h"
#include "app/commands/exit_status.h"
#include "league/channels.h"
#include "league/journal/folder_recovery.h"
#include "league/journal/journal.h"
#include "league/journal/recovered_files.h"
#include "league/posix_file_store.h"
#include "stats/csv_reader.h"
#include "stats/stats_import.h"

namespace league {
namespace {

constexpr std::string_view kUsage = "import FILE --date TEXT [--again] [--dry-run]";

struct ImportArguments {
  std::string file;
  std::string date;
  bool again = false;
  bool dryRun = false;
};

// The arguments, or the reason they are wrong.
std::optional<ImportArguments> parseArguments(const std::vector<std::string>& words,
                                              std::string& fault) {
  ImportArguments a;
  std::optional<std::string> file;
  std::optional<std::string> date;
  bool options = true;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    if (options && w == "--") {
      options = false;
    } else if (options && w == "--again") {
      a.again = true;
    } else if (options && w == "--dry-run") {
      a.dryRun = true;
    } else if (options && isDateOption(w)) {
      if (date) {
        fault = "--date is given twice";
        return std::nullopt;
      }
      date = dateOptionValue(words, i);
      if (!date) {
        fault = "--date needs the date of the games";
        return std::nullopt;
      }
    } else if (options && w.size() > 1 && w[0] == '-') {
      fault = "unknown option " + w;
      return std::nullopt;
    } else if (file) {
      fault = "one file at a time: " + w;
      return std::nullopt;
    } else {
      file = w;
    }
  }
  if (!file) {
    fault = "the file of the day's statistics is missing";
    return std::nullopt;
  }
  if (!date) {
    fault = "--date is missing: the date of the games, as the stats-entry run stores it";
    return std::nullopt;
  }
  if (std::optional<std::string> dateFault = gameDateFault(*date)) {
    fault = "--date: " + *dateFault;
    return std::nullopt;
  }
  a.file = *file;
  a.date = *date;
  return a;
}

std::optional<std::string> checkImportArguments(const std::vector<std::string>& arguments) {
  std::string fault;
  if (parseArguments(arguments, fault)) return std::nullopt;
  return "import: " + fault;
}

// The file's bytes; nothing, with the message written, when it cannot be read. Opened without
// waiting (a FIFO's open blocks until a writer comes), and it must be a plain file; "-" is
// standard input, read as it comes.
std::optional<std::string> readFile(const std::string& path, std::ostream& err) {
  const bool standardInput = path == "-";
  const int fd = standardInput ? ::dup(STDIN_FILENO)
                               : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    err << "league: " << path << ": " << std::strerror(errno) << '\n';
    return std::nullopt;
  }
  if (!standardInput) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      err << "league: " << path << ": "
          << (S_ISDIR(st.st_mode) ? std::strerror(EISDIR)
                                  : "not a plain file (give - to read standard input)")
          << '\n';
      ::close(fd);
      return std::nullopt;
    }
    // A plain file never blocks; reading it is as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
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
    // Past the largest file the reader takes, the reader's own message says so.
    if (bytes.size() > kMaxCsvBytes) break;
  }
  ::close(fd);
  return bytes;
}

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

// The system's file error numbers in words; any other error says what it is itself.
std::string fileErrorText(const LeagueError& e) {
  switch (e.number) {
    case kErrDiskFull:
      return "the disk is full";
    case kErrWriteProtected:
      return "the folder is write-protected";
    case kErrDiskNotReady:
      return "the disk is not ready";
    default:
      return e.what();
  }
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

int runImport(CommandContext& context) {
  std::ostream& err = context.err;
  std::string fault;
  const std::optional<ImportArguments> a = parseArguments(context.arguments, fault);
  if (!a) {
    err << "league: import: " << fault << '\n';
    return kExitUsage;
  }
  const std::optional<std::string> bytes = std::move(context.input);

  PosixFileStore folderFiles(context.folder);
  ImportedDay day;
  std::int64_t latestCommit = 0;
  // Kept open until the commit is made: while one connection is open, the next one opens
  // without reading the journal's whole write-ahead log again.
  std::unique_ptr<Journal> journal;
  try {
    const CsvFile csv = readCsv(*bytes);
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
    day = importDay(loadLeague(store), csv, a->date);
    if (!a->again && isLatestStatsDay(store, a->date)) {
      err << "league: the latest stats day is already \"" << a->date
          << "\": importing it again would count it twice (give --again if that is meant)\n";
      return kExitFailure;
    }
  } catch (const CsvError& e) {
    err << "league: " << lineOf(a->file, e.line) << ' ' << e.what() << '\n';
    return kExitFailure;
  } catch (const ImportError& e) {
    err << "league: " << lineOf(a->file, e.line) << ' ' << e.what() << '\n';
    return kExitFailure;
  } catch (const LeagueFilesError& e) {
    err << "league: " << e.what() << '\n';
    return kExitFailure;
  } catch (const LeagueError& e) {
    err << "league: the league's files cannot be read: " << fileErrorText(e) << '\n';
    return kExitFailure;
  }

  if (a->dryRun) {
    context.out << "dry run: nothing written\n" << daySummaryText(day.summary);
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
  context.out << daySummaryText(day.summary);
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

// Before the folder's lock: the file is read whole, so that nothing can keep the lock waiting.
int prepareImport(CommandContext& context) {
  std::string fault;
  const std::optional<ImportArguments> a = parseArguments(context.arguments, fault);
  if (!a) return kExitSuccess;  // said by runImport
  std::optional<std::string> bytes = readFile(a->file, context.err);
  if (!bytes) return kExitFailure;
  context.input = std::move(*bytes);
  return kExitSuccess;
}

}  // namespace

const Command kImportCommand{
    "import",
    kUsage,
    "a day's statistics from a CSV file, as if typed into the stats-entry run",
    true,
    checkImportArguments,
    runImport,
    prepareImport};

}  // namespace league
