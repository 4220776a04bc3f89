// Arbitrary bytes as TMSTATS.TMP, beside a sound DAILYTOT.TMP, through the daily report, the
// one function that reads the file. It ends normally or with error 62 (the file ends too
// soon), and the one change it makes is the terminator it appends to TMSTATS.TMP.
//
// The entries it read, written back as the stats-entry run writes them, print the same report.
#include <cstddef>
#include <cstdint>
#include <string>

#include "per_day_report.h"
#include "stats/per_day_files.h"

namespace {

using namespace league;
using league::fuzz::check;

// The entries the report read are in PlayerTable, best first, up to the first with owner
// number 0.
std::string entriesAsWritten(const Session& s) {
  std::string bytes;
  for (int slot = 1; slot <= kMaxPlayers && s.players[slot].ownerNumber != 0; ++slot) {
    const PlayerRecord& p = s.players[slot];
    bytes +=
        statsEntryLines({p.ownerNumber, p.positionCode, p.playerName, p.mlbTeam, p.runs, p.hits,
                         p.rbi, p.homeRuns, p.walks, p.atBatsOrStrikeouts, p.totalPoints});
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzz::FuzzSession f;
  f.store.files[kDailyTotalsFile.name] = std::string(fuzz::kSoundDailyTotals);
  f.store.files[kStatsFile.name] = bytes;

  const fuzz::ReportRun first = fuzz::runDailyReport(f);
  check(f.store.file(kStatsFile.name) == bytes + std::string(kPlayerTerminatorLine),
        "the report changed TMSTATS.TMP beyond its terminator");
  check(f.store.file(kDailyTotalsFile.name) == fuzz::kSoundDailyTotals,
        "the report changed DAILYTOT.TMP");
  check(f.store.files.size() == 2, "the report created a file");
  if (first.error != 0) return 0;

  f.store.files[kStatsFile.name] = entriesAsWritten(f.session);
  const fuzz::ReportRun again = fuzz::runDailyReport(f);
  check(again.error == 0, "written-back entries do not load");
  check(again.printout == first.printout, "written-back entries print differently");
  return 0;
}
