// What the two per-day file targets share: sound per-day files to put beside the damaged one,
// and one run of the daily report over the folder with its printout.
#pragma once

#include <string>
#include <string_view>

#include "fuzz_session.h"
#include "stats/daily_report.h"

namespace league::fuzz {

inline constexpr std::string_view kSoundDailyTotals =
    "\"JUNE 5\"\r\n"
    "1,\"ABLE\",\"ACES\",31\r\n"
    "2,\"BAKER\",\"BEARS\",-12\r\n"
    "0,\"\",\"\",0\r\n";

inline constexpr std::string_view kSoundStats =
    "2,\"R\",\"JONES\",\"BOSTON RED SOX\"\r\n1,2,3,1,0,4,31\r\n"
    "1,\"P\",\"PITCHING STAFF\",\"ATLANTA BRAVES\"\r\n2,3,0,0,1,7,-12\r\n"
    "1,\"I\",\"SMITH\",\"CHICAGO CUBS\"\r\n0,0,0,0,0,3,-3\r\n";

inline constexpr int kReportKeys = 100;

struct ReportRun {
  int error;             // 0, or the error number the report ended with
  std::string printout;  // as the record writer would leave its texts
};

// The daily report once over the folder as it stands.
inline ReportRun runDailyReport(FuzzSession& f) {
  f.port.bytes.clear();
  f.keys.repeat(kKeyEnter, kReportKeys);
  const int error = trapped(f.session, [&] { reportDailyStats(f.session); }, {kErrPastEndOfFile});
  return {error, asWritten(f.port.bytes)};
}

}  // namespace league::fuzz
