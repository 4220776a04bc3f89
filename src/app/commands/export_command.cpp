// `league export DIR`: the standings, rosters and season days as CSV, JSON and one page,
// written into DIR from the journal's latest commit. It only reads the league, so it takes no
// lock and can run while the console program is in use (each night from cron, say).
#include <exception>

#include "app/commands/command.h"
#include "app/commands/exit_status.h"
#include "app/commands/journal_history.h"
#include "console/league_error.h"
#include "export/exports.h"

namespace league {
namespace {

constexpr std::string_view kUsage = "export DIR";

std::optional<std::string> checkExportArguments(const std::vector<std::string>& arguments) {
  if (arguments.size() == 1 && !arguments[0].empty() && !arguments[0].starts_with("-"))
    return std::nullopt;
  if (arguments.empty()) return "export needs the folder to write into";
  if (arguments.size() > 1) return "export takes one folder";
  return "export: unknown option " + arguments[0];
}

int runExport(CommandContext& context) {
  const std::string& dir = context.arguments.at(0);
  LeagueSnapshot snapshot;
  try {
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

  LeagueView view;
  try {
    view = viewOf(snapshot);
  } catch (const LeagueError& e) {
    context.err << "league: the league's files cannot be read (error " << e.number
                << "); nothing exported\n";
    return kExitFailure;
  }

  try {
    writeExportFolder(dir, exportFiles(view));
  } catch (const LeagueError& e) {
    context.err << "league: cannot write the export into " << dir << ": " << e.what() << "\n";
    return kExitFailure;
  }
  context.out << "exported " << view.owners.size()
              << (view.owners.size() == 1 ? " team, " : " teams, ") << view.players.size()
              << (view.players.size() == 1 ? " player and " : " players and ") << view.days.size()
              << (view.days.size() == 1 ? " stats day" : " stats days");
  if (view.commit) context.out << " (commit " << *view.commit << ")";
  context.out << " into " << dir << "\n";
  return kExitSuccess;
}

}  // namespace

const Command kExportCommand{
    "export",
    kUsage,
    "write standings.csv, players.csv, days.csv, league.json and index.html into DIR",
    false,
    checkExportArguments,
    runExport};

}  // namespace league
