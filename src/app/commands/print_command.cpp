// `league print daily [--date TEXT]`: the daily report of the season's latest stats day, or of
// the latest day entered under TEXT, printed again exactly as print-menu selection 7 printed
// it that day, to the printer the console program uses (LEAGUE_PRINTER). It only reads the
// league: the report runs over that day's files in memory.
#include <cstdlib>

#include "app/commands/command.h"
#include "app/commands/daily_reprint.h"
#include "app/commands/exit_status.h"
#include "app/commands/journal_history.h"
#include "console/league_error.h"
#include "league/channels.h"
#include "league/posix_file_store.h"
#include "league/record_format.h"
#include "printer/printer_ports.h"

namespace league {
namespace {

constexpr std::string_view kUsage = "print daily [--date TEXT]";

// Without a date the latest stats day is meant.
struct PrintArguments {
  std::optional<std::string> date;
};

// Words: "daily", then "--date TEXT" or "--date=TEXT" at most once. Nothing, with the fault
// said, when they are wrong.
std::optional<PrintArguments> parse(const std::vector<std::string>& arguments, std::string& fault) {
  if (arguments.empty() || arguments[0] != "daily") {
    fault = arguments.empty() ? std::string("print needs the report's name: daily")
                              : "print: unknown report " + arguments[0];
    return std::nullopt;
  }
  PrintArguments parsed;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (!isDateOption(word)) {
      fault = "print daily: unknown argument " + word;
      return std::nullopt;
    }
    std::optional<std::string> value = dateOptionValue(arguments, i);
    if (!value) {
      fault = "print daily: --date needs the date's text";
      return std::nullopt;
    }
    // Tested after the value is read, so a second --date that lacks its text is reported for the
    // missing text.
    if (parsed.date) {
      fault = "print daily: --date given twice";
      return std::nullopt;
    }
    parsed.date = value;
  }
  return parsed;
}

// The faults of parse already begin with the command's name, so they go back unchanged.
std::optional<std::string> checkPrintArguments(const std::vector<std::string>& arguments) {
  std::string fault;
  if (parse(arguments, fault)) return std::nullopt;
  return fault;
}

// Words for the three error numbers that runPrint treats as the printer's; another number is shown
// as it is.
std::string printerProblem(int number) {
  switch (number) {
    case kErrOutOfPaper:
      return "the printer is out of paper";
    case kErrPrinterTimeout:
      return "the printer does not answer";
    case kErrDeviceIo:
      return "there is no printer, or it failed";
    default:
      return "error " + std::to_string(number);
  }
}

int runPrint(CommandContext& context) {
  std::ostream& err = context.err;
  std::string fault;
  // parse gives a value only for words that checkPrintArguments accepts, so that check must have
  // passed before this runs.
  PrintArguments arguments = *parse(context.arguments, fault);
  std::optional<StandingDay> day;
  FolderState files;
  try {
    if (std::unique_ptr<LeagueHistory> journal = openJournalHistory(context.folder)) {
      day = dayToReprint(standingDays(journal->history()), arguments.date);
      // The files are taken as they stood after that day's commit, not as they are now, so later
      // changes do not alter the report. Without a matching day they stay empty and the test below
      // ends the command.
      if (day) files = journal->stateAfter(day->commit);
    } else {
      err << "league: this folder has no journal; only the latest stats day can be printed\n";
      files = currentFiles(context.folder);
      if (auto totals = files[kDailyTotalsFile.name]) {
        // Without a journal the day's date comes from the first text of the daily totals file. It
        // goes to dayToReprint as a list of one day, so --date is matched in the same way as with
        // a journal.
        RecordReader in(*totals);
        day = dayToReprint({{1, 0, in.readText()}}, arguments.date);
      }
    }
  } catch (const LeagueError& e) {
    err << "league: cannot read the league (error " << e.number << "): " << e.what() << "\n";
    return kExitFailure;
  }
  // Also reached when there is no journal and the daily totals file is missing.
  if (!day) {
    if (arguments.date)
      err << "league: no stats day of this season was entered as " << *arguments.date << "\n";
    else
      err << "league: this season has no stats day yet\n";
    return kExitFailure;
  }

  // Made only once a day has been found, so a wrong date or an unreadable league ends the command
  // before the printer is set up.
  std::unique_ptr<PrinterPort> port = makePrinterPort(std::getenv("LEAGUE_PRINTER"), [](int fd) {
    // PRINTER.TXT new to the league's folder (the current one) becomes the folder's.
    return takeFolderLook(fd, ".");
  });
  Printer printer(*port);
  Reprint result;
  try {
    result = reprintDailyReport(files, printer);
  } catch (const LeagueError& e) {
    // Printer errors and errors of the day's files both come out of reprintDailyReport as
    // LeagueError; the number alone tells them apart. After a printer error part of the report may
    // already be on paper, hence "not printed whole".
    if (e.number == kErrOutOfPaper || e.number == kErrPrinterTimeout || e.number == kErrDeviceIo)
      err << "league: the daily report was not printed whole: " << printerProblem(e.number) << "\n";
    else
      err << "league: the files of that day cannot be read (error " << e.number << ")\n";
    return kExitFailure;
  }

  // Day 12 entered as JULY 4 reads "day 12 (JULY 4)" in each message below.
  std::string which = "day " + std::to_string(day->number) + " (" + day->date + ")";
  // The first two results printed nothing and fail. The last two printed something and go on to
  // the closing line and a success status.
  switch (result) {
    case Reprint::kNoDailyTotals:
      err << "league: " << which << " left no daily totals; nothing printed\n";
      return kExitFailure;
    case Reprint::kNoOwners:
      err << "league: the daily totals of " << which << " list no owner; nothing printed\n";
      return kExitFailure;
    case Reprint::kOwnersOnly:
      // A note, not a failure: it goes to the error stream so that the normal output holds just
      // the closing line.
      err << "league: " << which
          << " has no player entries; the owners' totals were printed, as they were then\n";
      break;
    case Reprint::kPrinted:
      break;
  }
  context.out << "printed the daily report of " << which << "\n";
  return kExitSuccess;
}

}  // namespace

const Command kPrintCommand{
    "print", kUsage, "print the daily report of a stats day again", false, checkPrintArguments,
    runPrint};

}  // namespace league
