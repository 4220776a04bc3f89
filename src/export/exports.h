// The exports of a league: three CSV files, one JSON document and the season page, each a
// pure function of the league's view, and the folder they are written to.
//
//   standings.csv  rank, team number, owner, team, season points, points of the latest day
//   players.csv    every roster entry with its owner and its season totals
//   days.csv       one record per stats day: its number, date, and for every owner the
//                  points of that day and the season points after it
//   league.json    all of that in one document, "format": 1
//   index.html     one page that needs nothing else: the standings with the latest day's
//                  points and rank changes, the season's charts, the day's best entries,
//                  every roster, and the season's roster moves
//
// Telephone numbers stay out of every export: the exports are made to be shared.
#pragma once

#include <string>
#include <vector>

#include "export/league_snapshot.h"

namespace league {

std::string standingsCsv(const LeagueView& view);
std::string playersCsv(const LeagueView& view);
std::string daysCsv(const LeagueView& view);
std::string leagueJson(const LeagueView& view);
// What the page says of itself: its title, and the program's version in its footer.
struct PageOptions {
  std::string title = "Fantasy baseball league";
  std::string version;
};

std::string seasonPage(const LeagueView& view, const PageOptions& options = {});

struct ExportFile {
  std::string name;
  std::string bytes;
};

// The five files, in the order they are written (the page last).
std::vector<ExportFile> exportFiles(const LeagueView& view, const PageOptions& page = {});

// Writes the files into `folder`, creating the folder (not its parents) when it is missing.
// Each file is replaced crash-safely: a temporary file beside it, synced, renamed over it, the
// folder synced; a reader sees the whole old file or the whole new one. Raises a LeagueError
// with the system's file error number on the first failure; files already replaced stay.
void writeExportFolder(const std::string& folder, const std::vector<ExportFile>& files);

}  // namespace league
