// Whole days of a full league through the journalled store, as the stats-entry run makes them:
// 20 owners and 200 players, one entry per player, the end of the run, and the daily report.
// For the tests and benchmarks of what the journal costs.
#pragma once

#include <memory>
#include <string>

#include "console/console.h"
#include "league/journal/journal_file_store.h"
#include "league/posix_file_store.h"
#include "menu/session.h"
#include "printer/printer.h"

namespace league::testing {

class SeasonDays {
 public:
  // A folder holding a full league (it must exist), opened as the program opens it; with
  // journalled false the session's store is the folder's own, as without a journal.
  SeasonDays(const std::string& folder, bool journalled);
  ~SeasonDays();

  // The run up to its end: the date, the entries of all 200 players, each on TMSTATS.TMP and
  // in the journal.
  void enterDay(int day);
  // The end of the run: the three season files written and put in place, and the commit.
  void endDay();
  // Print-menu selection 7's one change: the terminator appended to TMSTATS.TMP.
  void reportDay();

  Session& session() { return *session_; }

 private:
  struct Quiet;
  std::unique_ptr<Quiet> quiet_;
  PosixFileStore disk_;
  std::unique_ptr<JournalFileStore> journal_;
  std::unique_ptr<Session> session_;
  std::string date_;
};

// Writes a full league of 20 owners and 200 players into the folder.
void writeFullLeague(const std::string& folder);

}  // namespace league::testing
