// `league export DIR [--title TEXT]`: the standings, rosters and season days as CSV, JSON and one
// page, written into DIR from the journal's latest commit. It only reads the league, so it takes no
// lock and can run while the console program is in use (each night from cron, say).
#include <exception>
#include <optional>

#include "app/commands/command.h"
#include "app/commands/exit_status.h"
#include "app/commands/journal_history.h"
#include "app/version.h"
#include "console/league_error.h"
#include "export/exports.h"

namespace league {
namespace {

constexpr std::string_view kUsage = "export DIR [--title TEXT]";

// What parseExportArguments makes of the words. Without --title, page.title keeps the value
// PageOptions gives it.
struct ExportArguments {
  std::string dir;
  PageOptions page;
};

// The folder and the page's title, or what is wrong with them.
std::optional<ExportArguments> parseExportArguments(const std::vector<std::string>& arguments,
                                                    std::string& problem) {
  ExportArguments a;
  a.page.version = std::string(kProgramVersion);
  bool haveDir = false, haveTitle = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    if (arg == "--title" || arg.starts_with("--title=")) {
      std::optional<std::string> text;
      // The 8 is the length of "--title=". In the other form the next word is the title, even one
      // that begins with a dash.
      if (arg != "--title")
        text = arg.substr(8);
      else if (i + 1 < arguments.size())
        text = arguments[++i];
      // Catches both a --title that ends the line and an empty title, as in "--title=".
      if (!text || text->empty()) {
        problem = "--title needs the page's title";
        return std::nullopt;
      }
      if (haveTitle) {
        problem = "--title is given twice";
        return std::nullopt;
      }
      a.page.title = *text;
      haveTitle = true;
    } else if (arg.starts_with("-")) {
      // No "--" is known here, so a folder whose name begins with a dash has to be written like
      // ./-out.
      problem = "unknown option " + arg;
      return std::nullopt;
    } else if (arg.empty() || haveDir) {
      problem = arg.empty() ? "the folder's name is empty" : "export takes one folder";
      return std::nullopt;
    } else {
      a.dir = arg;
      haveDir = true;
    }
  }
  if (!haveDir) {
    problem = "export needs the folder to write into";
    return std::nullopt;
  }
  return a;
}

// Parses only to find a fault and drops the result; runExport parses the same words again.
std::optional<std::string> checkExportArguments(const std::vector<std::string>& arguments) {
  std::string problem;
  if (parseExportArguments(arguments, problem)) return std::nullopt;
  return "export: " + problem;
}

int runExport(CommandContext& context) {
  std::string problem;
  // Dereferenced without a test because runCommandLine runs a command only after
  // checkExportArguments has passed the same words.
  const ExportArguments arguments = *parseExportArguments(context.arguments, problem);
  const std::string& dir = arguments.dir;
  LeagueSnapshot snapshot;
  try {
    // A null history means that the folder has no journal. The export then goes on from the plain
    // files, and the note goes to err so that out keeps only the result.
    if (std::unique_ptr<LeagueHistory> journal = openJournalHistory(context.folder)) {
      snapshot = snapshotOfHistory(*journal);
    } else {
      context.err << "league: this folder has no journal; exporting its files as they are, "
                     "with the latest stats day only\n";
      snapshot = snapshotOfFiles(currentFiles(context.folder));
    }
  } catch (const LeagueError& e) {
    context.err << "league: cannot read the league (error " << e.number << "): " << e.what()
                << "\n";
    return kExitFailure;
  }

  // The whole view is built before anything is written, so league files that cannot be read leave
  // DIR as it was.
  LeagueView view;
  try {
    view = viewOf(snapshot);
  } catch (const LeagueError& e) {
    context.err << "league: the league's files cannot be read (error " << e.number
                << "); nothing exported\n";
    return kExitFailure;
  }

  try {
    // The contents of all the files are made before writeExportFolder is entered.
    writeExportFolder(dir, exportFiles(view, arguments.page));
  } catch (const LeagueError& e) {
    context.err << "league: cannot write the export into " << dir << ": " << e.what() << "\n";
    return kExitFailure;
  }
  // Each count picks its own singular or plural: 1 owner, 12 players and 3 days give "exported 1
  // team, 12 players and 3 stats days". The commit is named only when the view has one.
  context.out << "exported " << view.owners.size()
              << (view.owners.size() == 1 ? " team, " : " teams, ") << view.players.size()
              << (view.players.size() == 1 ? " player and " : " players and ") << view.days.size()
              << (view.days.size() == 1 ? " stats day" : " stats days");
  if (view.commit) context.out << " (commit " << *view.commit << ")";
  context.out << " into " << dir << "\n";
  return kExitSuccess;
}

}  // namespace

// The false makes runCommand skip the folder's lock and finished say nothing of a change. No
// prepare step is given, so the command goes straight to runExport.
const Command kExportCommand{
    "export",
    kUsage,
    "write standings.csv, players.csv, days.csv, league.json and index.html into DIR; the "
    "page's title is TEXT (\"Fantasy baseball league\" without --title)",
    false,
    checkExportArguments,
    runExport};

}  // namespace league
