// Arbitrary bytes as DAILYTOT.TMP, beside a sound TMSTATS.TMP, through the daily report, the
// one function that reads the file. It ends normally or with error 62 (the file ends too
// soon), and leaves DAILYTOT.TMP as it was.
//
// The date and owners it read, written back as the end of a stats-entry run writes them,
// print the same report.
#include <cstddef>
#include <cstdint>
#include <string>

#include "league/record_format.h"
#include "per_day_report.h"
#include "stats/per_day_files.h"

namespace {

using namespace league;
using league::fuzz::check;

// The owners the report read are in OwnerTable up to the first with team number 0.
int ownersRead(const Session& s) {
  int n = 0;
  while (n < kMaxOwners && s.owners[n + 1].teamNumber != 0) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzz::FuzzSession f;
  f.store.files[kDailyTotalsFile.name] = bytes;
  f.store.files[kStatsFile.name] = std::string(fuzz::kSoundStats);

  const fuzz::ReportRun first = fuzz::runDailyReport(f);
  check(f.store.file(kDailyTotalsFile.name) == bytes, "the report changed DAILYTOT.TMP");
  check(f.store.files.size() == 2, "the report created a file");
  if (first.error != 0) return 0;

  // The date is the file's first field.
  RecordReader in(bytes);
  const std::string date = in.readText();
  f.store.files[kDailyTotalsFile.name] = dailyTotalsFileBytes(
      date, f.session.owners, f.session.dailyOwnerPoints, ownersRead(f.session));
  const fuzz::ReportRun again = fuzz::runDailyReport(f);
  check(again.error == 0, "a written-back file does not load");
  check(again.printout == first.printout, "a written-back file prints differently");
  return 0;
}
