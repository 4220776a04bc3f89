#include "app/commands/daily_reprint.h"

#include <map>
#include <memory>

#include "console/console.h"
#include "console/league_error.h"
#include "league/memory_file_store.h"
#include "menu/session.h"
#include "stats/daily_report.h"

namespace league {
namespace {

// The report asks for a key only on its "no records" screens; each is answered at once.
class NoRecordsKeys : public KeySource {
 public:
  int waitKey() override {
    ++asked;
    return kKeyEnter;
  }
  std::optional<int> pollKey() override { return std::nullopt; }
  int asked = 0;
};

}  // namespace

Reprint reprintDailyReport(const FolderState& files, Printer& printer) {
  auto totals = files.find(kDailyTotalsFile.name);
  if (totals == files.end() || !totals->second) return Reprint::kNoDailyTotals;
  MemoryFileStore store(files);
  NoRecordsKeys keys;
  NoDisplay display;
  Console console(keys, display);
  Session session(console, printer, store);
  session.pause = [](std::chrono::milliseconds) {};
  try {
    reportDailyStats(session);
  } catch (const LeagueError&) {
    session.channels.closeAll();
    printer.abandonJob();
    throw;
  }
  printer.endJob();
  if (keys.asked == 0) return Reprint::kPrinted;
  // The report's own test: no owner in the first slot means it printed nothing.
  return session.owners[1].teamNumber == 0 ? Reprint::kNoOwners : Reprint::kOwnersOnly;
}

}  // namespace league
