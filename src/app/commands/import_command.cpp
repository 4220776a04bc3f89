// league import FILE --date TEXT [--again] [--dry-run]: a day's statistics from a CSV file,
// with exactly the result of typing them into the stats-entry run, committed as one change
// of the league ("stats TEXT"). Nothing is written unless the whole file is good.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sstream>

#include "app/commands/command.h"
#include "app/commands/exit_status.h"
#include "league/channels.h"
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
    } else if (options && (w == "--date" || w.starts_with("--date="))) {
      if (date) {
        fault = "--date is given twice";
        return std::nullopt;
      }
      if (w == "--date") {
        if (i + 1 == words.size()) {
          fault = "--date needs the date of the games";
          return std::nullopt;
        }
        date = words[++i];
      } else {
        date = w.substr(std::string_view("--date=").size());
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

bool checkImportArguments(const std::vector<std::string>& arguments, std::ostream& err) {
  std::string fault;
  if (parseArguments(arguments, fault)) return true;
  err << "league: import: " << fault << "\nusage: league [-C DIR] " << kUsage << '\n';
  return false;
}

// The file's bytes; nothing, with the message written, when it cannot be read.
std::optional<std::string> readFile(const std::string& path, std::ostream& err) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    err << "league: " << path << ": " << std::strerror(errno) << '\n';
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
    // Past the largest file the reader takes, the reader's own message says so.
    if (bytes.size() > kMaxCsvBytes) break;
  }
  ::close(fd);
  return bytes;
}

// The day's four files put in place together, as the end of the stats-entry run does: every
// new file complete on disk before the first is put in place.
void commitDay(const std::string& folder, const ImportedDay& day) {
  PosixFileStore store(folder);
  const std::pair<const DataFile*, const std::string*> files[] = {
      {&kStatsFile, &day.statsFile},
      {&kDailyTotalsFile, &day.dailyTotals},
      {&kOwnerMaster, &day.ownerMaster},
      {&kPlayerMaster, &day.playerMaster},
  };
  std::vector<std::unique_ptr<FileWriter>> writers;
  for (const auto& [file, bytes] : files) {
    writers.push_back(store.rewrite(file->name));
    writers.back()->write(*bytes);
    writers.back()->finish();
  }
  for (std::unique_ptr<FileWriter>& writer : writers) writer->commit();
}

// The system's file error numbers in words.
std::string fileErrorText(const LeagueError& e) {
  switch (e.number) {
    case kErrDiskFull:
      return "the disk is full";
    case kErrWriteProtected:
      return "the folder is write-protected";
    case kErrDiskNotReady:
      return "the disk is not ready";
    default:
      return "error " + std::to_string(e.number);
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
  const std::optional<std::string> bytes = readFile(a->file, err);
  if (!bytes) return kExitFailure;

  PosixFileStore store(context.folder);
  ImportedDay day;
  try {
    const CsvFile csv = readCsv(*bytes);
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
  try {
    commitDay(context.folder, day);
  } catch (const LeagueError& e) {
    err << "league: the day was not saved: " << fileErrorText(e) << '\n';
    return kExitFailure;
  }
  context.out << daySummaryText(day.summary);
  return kExitSuccess;
}

}  // namespace

const Command kImportCommand{
    "import",
    kUsage,
    "a day's statistics from a CSV file, as if typed into the stats-entry run",
    true,
    checkImportArguments,
    runImport};

}  // namespace league
