// Appending on a disk that takes only part of a write. The real store cuts the part off
// again, so the file ends with the last whole write: an entry of the stats-entry run that
// did not fit is not left half-written for the daily report to read as part of the next
// record.
//
// A file-size limit (RLIMIT_FSIZE) stands in for the full disk: the kernel then takes the
// bytes up to the limit and refuses the rest, as a disk that fills up in the middle of a write
// does.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "app/main_menu.h"
#include "league/posix_file_store.h"
#include "reports/fixture_league.h"
#include "support/dialogue.h"
#include "support/raised_number.h"
#include "support/temp_dir.h"

namespace league::testing {
namespace {

// Files of this process can grow to `bytes` and no further while it lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    oldSignal_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ok_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldSignal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  bool ok() const { return ok_; }

 private:
  rlimit old_{};
  sighandler_t oldSignal_;
  bool ok_ = false;
};

TEST(AppendOnAFillingDisk, AWriteThatDoesNotFitLeavesNothingOfItself) {
  TempDir dir;
  PosixFileStore store(dir.path());
  dir.write("TMSTATS.TMP", "entry 1\r\n");
  int error = 0;
  {
    FileSizeLimit limit(20);
    ASSERT_TRUE(limit.ok());
    auto writer = store.append("TMSTATS.TMP");
    writer->write("entry 2\r\n");  // up to 18 bytes: fits
    error = raisedNumber([&] { writer->write("entry 3 is long\r\n"); });
  }
  // A file-size limit is the full disk (SIGXFSZ is ignored).
  EXPECT_EQ(error, kErrDiskFull);
  EXPECT_EQ(dir.read("TMSTATS.TMP"), "entry 1\r\nentry 2\r\n");
}

class FillingDiskDuringTheStatsRun : public DialogueTest {};

// The second entry of a run does not fit. The first stays whole in TMSTATS.TMP, and the daily
// report prints it with its own points: a broken tail would have run into the terminator the
// report appends (its points 18 read as 180, or the report ended in error 62).
TEST_F(FillingDiskDuringTheStatsRun, TheDailyReportPrintsTheEntriesBeforeIt) {
  fixtureLeague().write(dir);
  dir.write("DAILYTOT.TMP", fixtureDailyTotalsFile());
  const std::string firstEntry =
      "1,\"P\",\"PITCHING STAFF\",\"ATLANTA BRAVES\"\r\n2,1,0,0,3,4,18\r\n";
  {
    FileSizeLimit limit(firstEntry.size() + 20);
    ASSERT_TRUE(limit.ok());
    // The staff's entry, then a batter's, whose entry meets the limit; the error screen's key.
    keys.type("6\rJUNE 15\r\r1\r2\r3\r4\rN\rY\r\r4\r1\r2\r1\r0\r ");
    EXPECT_THROW(runMainMenu(session), KeysExhausted);
  }
  EXPECT_EQ(row(2), "          MAIN MENU") << dump();
  EXPECT_EQ(dir.read("TMSTATS.TMP"), firstEntry);

  keys.type("7\r7\r9\r");
  runMainMenu(session);
  EXPECT_EQ(printerPort.endedJobs, 1);
  EXPECT_EQ(dir.read("TMSTATS.TMP"), firstEntry + std::string(kPlayerTerminatorLine));
  // The entry part holds the staff's entry and nothing after it.
  const std::vector<std::string> lines = printerPort.lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(),
            " 1 P  PITCHING STAFF     ATLANTA BRAVES        1    2   3     4           18  ")
      << printerPort.bytes;
}

}  // namespace
}  // namespace league::testing
