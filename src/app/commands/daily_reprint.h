// The daily report of an earlier day, printed again from the files that day left: the real
// report runs over a copy of those files in memory, so the paper is what print-menu selection
// 7 gave then, and no file of the folder changes (not even the terminator the report appends
// to TMSTATS.TMP).
#pragma once

#include "export/league_history.h"
#include "printer/printer.h"

namespace league {

enum class Reprint {
  kPrinted,       // the whole report
  kOwnersOnly,    // the day had no entries: the owners' part, as selection 7 printed it
  kNoOwners,      // DAILYTOT.TMP lists no owner: nothing printed
  kNoDailyTotals  // the day left no DAILYTOT.TMP: nothing printed
};

// Printer errors (24, 27, 57) and damaged files are raised as a LeagueError; the job is then
// abandoned.
Reprint reprintDailyReport(const FolderState& files, Printer& printer);

}  // namespace league
