#include "support/test_session.h"

#include "league/posix_file_store.h"
#include "stats/daily_report.h"
#include "support/temp_dir.h"

namespace league::testing {

std::string printedBySelection7(const FolderState& files) {
  TempDir dir;
  for (const auto& [name, bytes] : files)
    if (bytes) dir.write(name, *bytes);
  PosixFileStore store(dir.path());
  // A key for the report's "no records" screen, should it show one.
  TestSession<> t(store, "\r");
  reportDailyStats(t.session);
  t.printer.flush();
  return t.printerPort.bytes;
}

}  // namespace league::testing
