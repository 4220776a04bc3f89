// league import FILE... --date TEXT [--format F] [--rosters FILE] [--date-of YYYY-MM-DD]
// [--again] [--dry-run] [--verbose]: a day's statistics from box-score files (a CSV,
// Retrosheet box-score event files with their rosters, Stats API box scores), with exactly
// the result of typing them into the stats-entry run, committed to the journal as one change
// of the league ("stats TEXT"), so that undo takes it back. Nothing is written unless every
// file is good.
#include <optional>

#include "app/commands/command.h"
#include "app/commands/day_import.h"
#include "app/commands/exit_status.h"
#include "boxscores/box_lines.h"
#include "boxscores/csv_reader.h"

namespace league {
namespace {

constexpr std::string_view kUsage =
    "import FILE... --date TEXT [--format csv|retrosheet|statsapi] [--rosters FILE] "
    "[--date-of YYYY-MM-DD] [--again] [--dry-run] [--verbose]";

// What the command line says, once parsed. checkImportArguments, prepareImport and runImport each
// parse the same words again instead of handing this struct on, so the order of rosters and files
// comes out the same in all three.
struct ImportArguments {
  std::vector<std::string> files;
  std::vector<std::string> rosters;
  // Unset, each box-score file is read as the format detectFormat finds in its bytes; set, it
  // overrides that for all of them. A roster is still taken as a roster either way.
  std::optional<BoxFormat> format;
  std::optional<std::string> dateOf;
  DayImport how;
};

// The length is tested first, so the fixed positions below are inside the text. 2026-13-01 fails
// on its month; the day is held to 1 to 31 whatever the month.
bool isIsoDate(const std::string& d) {
  if (d.size() != 10 || d[4] != '-' || d[7] != '-') return false;
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (d[i] < '0' || d[i] > '9') return false;
  const int month = (d[5] - '0') * 10 + (d[6] - '0');
  const int day = (d[8] - '0') * 10 + (d[9] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// The arguments, or the reason they are wrong.
std::optional<ImportArguments> parseArguments(const std::vector<std::string>& words,
                                              std::string& fault) {
  ImportArguments a;
  std::optional<std::string> date;
  bool options = true;
  // An option's value: the next word, or what follows "=".
  auto valueOf = [&](std::size_t& i, std::string_view option) -> std::optional<std::string> {
    const std::string& w = words[i];
    // The word is longer than the option only in the "=" form, which is() has already matched. For
    // "--date=JULY 4" the option has 6 characters, so the value starts at position 7: "JULY 4".
    // "--date=" gives an empty value, not a missing one.
    if (w.size() > option.size()) return w.substr(option.size() + 1);
    if (i + 1 == words.size()) {
      fault = std::string(option) + " needs a value";
      return std::nullopt;
    }
    // Moves the loop's own index on, so the value is not read again as a file. The next word is
    // taken whatever it is, even one that starts with a dash.
    return words[++i];
  };
  // Asking for "=" right after the name keeps "--date-of" from passing as "--date": its character
  // at position 6 is "-".
  auto is = [&](const std::string& w, std::string_view option) {
    return w == option ||
           (w.starts_with(option) && w.size() > option.size() && w[option.size()] == '=');
  };
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    // After "--" every later word is a file name, so a file whose name starts with a dash can be
    // given.
    if (options && w == "--") {
      options = false;
    } else if (options && w == "--again") {
      a.how.again = true;
    } else if (options && w == "--dry-run") {
      a.how.dryRun = true;
    } else if (options && w == "--verbose") {
      a.how.verbose = true;
    } else if (options && is(w, "--date")) {
      // A second --date is refused, while a later --format or --date-of replaces the earlier one
      // and each --rosters adds a file.
      if (date) {
        fault = "--date is given twice";
        return std::nullopt;
      }
      date = valueOf(i, "--date");
      if (!date) {
        fault = "--date needs the date of the games";
        return std::nullopt;
      }
    } else if (options && is(w, "--date-of")) {
      a.dateOf = valueOf(i, "--date-of");
      if (!a.dateOf) return std::nullopt;
      if (!isIsoDate(*a.dateOf)) {
        fault = "--date-of: \"" + *a.dateOf + "\" is not a date of the form YYYY-MM-DD";
        return std::nullopt;
      }
    } else if (options && is(w, "--rosters")) {
      std::optional<std::string> file = valueOf(i, "--rosters");
      if (!file) return std::nullopt;
      a.rosters.push_back(*file);
    } else if (options && is(w, "--format")) {
      std::optional<std::string> f = valueOf(i, "--format");
      if (!f) return std::nullopt;
      if (*f == "csv")
        a.format = BoxFormat::kCsv;
      else if (*f == "retrosheet")
        a.format = BoxFormat::kRetrosheet;
      else if (*f == "statsapi")
        a.format = BoxFormat::kStatsApi;
      else {
        fault = "--format: \"" + *f + "\" is none of csv, retrosheet and statsapi";
        return std::nullopt;
      }
    } else if (options && w.size() > 1 && w[0] == '-') {
      fault = "unknown option " + w;
      return std::nullopt;
    } else {
      a.files.push_back(w);
    }
  }
  if (a.files.empty()) {
    fault = "the file of the day's statistics is missing";
    return std::nullopt;
  }
  if (!date) {
    fault = "--date is missing: the date of the games, as the stats-entry run stores it";
    return std::nullopt;
  }
  // Judged after the loop, so the options and files may come in any order.
  if (std::optional<std::string> dateFault = gameDateFault(*date)) {
    fault = "--date: " + *dateFault;
    return std::nullopt;
  }
  a.how.date = *date;
  return a;
}

// Runs the whole parse for its fault alone and drops the result; nothing returned means the words
// are good.
std::optional<std::string> checkImportArguments(const std::vector<std::string>& arguments) {
  std::string fault;
  if (parseArguments(arguments, fault)) return std::nullopt;
  return "import: " + fault;
}

std::string where(const std::string& file, int line) {
  return line ? file + ":" + std::to_string(line) + ":" : file + ":";
}

// Raises only the letters a to z of the last four characters, so .ros, .Ros and .ROS all count.
bool endsWithRos(const std::string& path) {
  if (path.size() < 4) return false;
  std::string end = path.substr(path.size() - 4);
  for (char& c : end)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return end == ".ROS";
}

// Needs context.inputs as prepareImport leaves it: one text for each roster and file, in parse
// order.
int runImport(CommandContext& context) {
  std::ostream& err = context.err;
  std::string fault;
  const std::optional<ImportArguments> a = parseArguments(context.arguments, fault);
  if (!a) {
    err << "league: import: " << fault << '\n';
    return kExitUsage;
  }
  // Rosters first (given with --rosters, or a .ROS among the files): they name the players
  // the box-score files give by id only.
  struct Read {
    // The bytes wait here until every roster is in, because a roster may stand after the box
    // scores that need it on the command line.
    std::string path;
    std::string bytes;
    BoxFormat format;
  };
  std::vector<Read> boxFiles;
  std::vector<RosterPlayer> rosters;
  // Adds the players to those of earlier rosters and writes its own error, so a caller that gets
  // false has only to return.
  auto readRoster = [&](const std::string& path, const std::string& bytes) {
    try {
      std::vector<RosterPlayer> players = readRetrosheetRoster(bytes);
      rosters.insert(rosters.end(), players.begin(), players.end());
      return true;
    } catch (const BoxScoreError& e) {
      err << "league: " << where(path, e.line) << " not a Retrosheet roster: " << e.what() << '\n';
      return false;
    }
  };
  // prepareImport read every file before the lock: the rosters given, then the files.
  std::vector<std::string>::iterator input = context.inputs.begin();
  // One iterator runs through both loops. With two rosters and three files, inputs 0 and 1 go here
  // and 2 to 4 to the files below; a change of order here must be made in prepareImport too.
  for (const std::string& path : a->rosters) {
    if (!readRoster(path, *input++)) return kExitFailure;
  }
  for (const std::string& path : a->files) {
    std::optional<std::string> bytes = std::move(*input++);
    const BoxFormat detected = detectFormat(*bytes);
    // Either the contents or the name is enough to make a file a roster.
    if (detected == BoxFormat::kRetrosheetRoster || endsWithRos(path)) {
      if (!readRoster(path, *bytes)) return kExitFailure;
      continue;
    }
    boxFiles.push_back(Read{path, std::move(*bytes), a->format.value_or(detected)});
  }
  if (boxFiles.empty()) {
    err << "league: import: the files given are rosters only: the box scores are missing\n";
    return kExitFailure;
  }
  // Filled completely before importTheDay is called: the first file that cannot be read ends the
  // command with nothing handed on.
  std::vector<DayFile> files;
  for (const Read& r : boxFiles) {
    try {
      switch (r.format) {
        case BoxFormat::kCsv:
          files.push_back(DayFile{r.path, readCsvBoxScore(r.bytes)});
          break;
        case BoxFormat::kRetrosheet:
          files.push_back(DayFile{r.path, readRetrosheetBoxScore(r.bytes, rosters, a->dateOf)});
          break;
        case BoxFormat::kStatsApi:
          files.push_back(DayFile{r.path, readStatsApiBoxScore(r.bytes)});
          break;
        // Not reached: detected rosters were set aside above, and --format cannot name this
        // format. The case completes the switch.
        case BoxFormat::kRetrosheetRoster:
          break;
      }
    } catch (const CsvError& e) {
      err << "league: " << where(r.path, e.line) << ' ' << e.what() << '\n';
      return kExitFailure;
    } catch (const BoxScoreError& e) {
      err << "league: " << where(r.path, e.line) << ' ' << e.what() << '\n';
      return kExitFailure;
    }
  }
  return importTheDay(context, files, a->how);
}

// Before the folder's lock: every file is read whole, so that nothing can keep the lock
// waiting (a FIFO, a terminal, standard input).
int prepareImport(CommandContext& context) {
  std::string fault;
  const std::optional<ImportArguments> a = parseArguments(context.arguments, fault);
  if (!a) return kExitSuccess;  // said by runImport
  // Rosters before files is the order in which runImport takes the texts out again.
  for (const std::vector<std::string>* paths : {&a->rosters, &a->files}) {
    for (const std::string& path : *paths) {
      std::optional<std::string> bytes = readDayFile(path, context.err);
      if (!bytes) return kExitFailure;
      context.inputs.push_back(std::move(*bytes));
    }
  }
  return kExitSuccess;
}

}  // namespace

const Command kImportCommand{
    "import",
    kUsage,
    "a day's statistics from box-score files, as if typed into the stats-entry run",
    true,
    checkImportArguments,
    runImport,
    prepareImport};

}  // namespace league
