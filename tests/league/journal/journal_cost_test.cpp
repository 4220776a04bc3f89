// What the journal costs a full league: the end of a 200-player stats-entry run syncs no more
// often than writing its three files crash-safely by hand (a sync of each new file and one of
// the folder: 4), and a whole season of such days keeps the journal under 20 MB.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "league/journal/journal.h"
#include "support/crash_points.h"
#include "support/season_days.h"
#include "support/sqlite_crash_vfs.h"
#include "support/temp_dir.h"

namespace league::testing {
namespace {

constexpr long kRawCrashSafeSyncs = 4;

// The syncs, of data files and of the journal, that one action makes. The calls are counted
// (CountedSystemCalls, and the crash-point VFS registered before the journal is opened).
template <typename Action>
long syncsOf(Action&& action) {
  crashPoints::reset();
  crashPoints::record(true);
  action();
  const std::vector<std::string>& names = crashPoints::names();
  const long syncs = std::count_if(names.begin(), names.end(), [](const std::string& n) {
    return n == "fsync" || n == "sqlite xSync";
  });
  crashPoints::record(false);
  crashPoints::reset();
  return syncs;
}

TEST(JournalCost, TheEndOfAFullRunSyncsNoMoreThanAFullyCrashSafeRawSave) {
  CountedSystemCalls counted;
  registerCrashPointVfs();
  long journalled = 0, unjournalled = 0;
  for (bool withJournal : {true, false}) {
    TempDir dir;
    writeFullLeague(dir.path());
    SeasonDays days(dir.path(), withJournal);
    // A day before, so that the journal is as it is in the middle of a season.
    days.enterDay(1);
    days.endDay();
    days.enterDay(2);
    (withJournal ? journalled : unjournalled) = syncsOf([&] { days.endDay(); });
  }
  std::printf(
      "syncs at the end of a 200-player run: %ld journalled and atomic, %ld without "
      "the journal, %ld for the three files written crash-safely by hand\n",
      journalled, unjournalled, kRawCrashSafeSyncs);
  unregisterCrashPointVfs();
  EXPECT_LE(journalled, kRawCrashSafeSyncs);
  // The journal's commit; TMSTATS.TMP is put in place with the other files, after it.
  EXPECT_LE(journalled, 1);
  EXPECT_LT(journalled, unjournalled);
  RecordProperty("journalled_syncs", static_cast<int>(journalled));
}

TEST(JournalCost, AWholeSeasonOfAFullLeagueKeepsTheJournalUnder20Megabytes) {
  constexpr int kDays = 162;
  constexpr std::int64_t kLimit = 20 * 1000 * 1000;
  TempDir dir;
  writeFullLeague(dir.path());
  {
    SeasonDays days(dir.path(), true);
    for (int day = 1; day <= kDays; ++day) {
      days.enterDay(day);
      days.endDay();
      days.reportDay();
    }
  }
  auto j = Journal::openForWriting(dir.path());
  const std::int64_t size = j->sizeOnDisk();
  j->checkpoint();
  const std::int64_t folded = j->sizeOnDisk();
  std::printf(
      "journal of %d days of 200 players: %.1f MB (%.1f MB once its log is folded in), "
      "%lld commits\n",
      kDays, static_cast<double>(size) / 1e6, static_cast<double>(folded) / 1e6,
      static_cast<long long>(j->latestNumber()));
  EXPECT_LT(size, kLimit);
  EXPECT_LT(folded, kLimit);
  // Every day is there to go back to, and the folder is the latest of them.
  EXPECT_EQ(j->history().size(), static_cast<std::size_t>(1 + 2 * kDays));
  const FolderState latest = j->latestState();
  EXPECT_EQ(latest.at("TMSTATS.TMP"), dir.read("TMSTATS.TMP"));
  EXPECT_EQ(latest.at("TMPLAYER"), dir.read("TMPLAYER"));
  EXPECT_NE(j->stateAfter(2).at("TMPLAYER"), latest.at("TMPLAYER"));
}

}  // namespace
}  // namespace league::testing
