// What `league import` and `league fetch` share: the day's files read into box lines, and the
// day made from them committed to the journal as one change of the league ("stats TEXT"),
// exactly as the stats-entry run leaves it, after the same checks.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/commands/command.h"
#include "stats/stats_import.h"

namespace league {

struct DayImport {
  std::string date;  // the day's label, as the stats-entry run stores it
  bool again = false;
  bool dryRun = false;
  bool verbose = false;
};

// A file's bytes for a reader: a regular file of at most kMaxBoxScoreBytes. Nothing, with one
// line naming the file and what is wrong written to err, otherwise.
std::optional<std::string> readDayFile(const std::string& path, std::ostream& err);

// The day of the files, checked against the league, and unless a dry run committed; the
// summary to out, each failure as one line to err. An exit status.
int importTheDay(CommandContext& context, const std::vector<DayFile>& files, const DayImport& how);

}  // namespace league
