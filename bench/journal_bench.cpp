// The end of a 200-player stats-entry run, side by side: journalled and atomic (the program as
// it runs), without the journal (every file synced and its folder synced after each rename),
// and the same three files written crash-safely by hand (a temporary file each, a sync each,
// the renames, one sync of the folder). The "syncs" counter is what one end of a run costs.
//
//   build/bench/league_bench --benchmark_filter=EndOfRun
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/crash_points.h"
#include "support/season_days.h"
#include "support/sqlite_crash_vfs.h"
#include "support/temp_dir.h"

namespace league::testing {
namespace {

long countSyncs() {
  const std::vector<std::string>& names = crashPoints::names();
  return std::count_if(names.begin(), names.end(),
                       [](const std::string& n) { return n == "fsync" || n == "sqlite xSync"; });
}

// An operator takes minutes over a day's entries; long before the end of the run the system
// has written back what the run wrote as it went (TMSTATS.TMP, the journal's entries). Done
// at once here, outside the time measured, for every variant alike.
void writeBack(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::syncfs(fd);
    ::close(fd);
  }
}

void endOfRun(benchmark::State& state, bool journalled) {
  TempDir dir;
  writeFullLeague(dir.path());
  SeasonDays days(dir.path(), journalled);
  int day = 0;
  for (auto _ : state) {
    state.PauseTiming();
    days.enterDay(++day);
    writeBack(dir.path());
    state.ResumeTiming();
    days.endDay();
  }
  // One more, counted.
  CountedSystemCalls counted;
  registerCrashPointVfs();
  SeasonDays countedDays(dir.path(), journalled);
  countedDays.enterDay(++day);
  crashPoints::reset();
  crashPoints::record(true);
  countedDays.endDay();
  state.counters["syncs"] = static_cast<double>(countSyncs());
  crashPoints::record(false);
  crashPoints::reset();
  unregisterCrashPointVfs();
}

void BM_EndOfRun_Journalled(benchmark::State& state) {
  endOfRun(state, true);
}
BENCHMARK(BM_EndOfRun_Journalled)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EndOfRun_WithoutJournal(benchmark::State& state) {
  endOfRun(state, false);
}
BENCHMARK(BM_EndOfRun_WithoutJournal)->Unit(benchmark::kMillisecond)->UseRealTime();

void writeWhole(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      ::fsync(fd) != 0 || ::close(fd) != 0)
    std::abort();
}

// The same three files, as the end of the run leaves them, written crash-safely by hand.
void BM_EndOfRun_RawCrashSafe(benchmark::State& state) {
  TempDir dir;
  writeFullLeague(dir.path());
  {
    SeasonDays days(dir.path(), false);
    days.enterDay(1);
    days.endDay();
  }
  const std::vector<std::string> names = {"DAILYTOT.TMP", "OWNERMAS", "TMPLAYER"};
  std::vector<std::string> bytes;
  for (const std::string& n : names) bytes.push_back(*dir.read(n));
  long syncs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    writeBack(dir.path());
    state.ResumeTiming();
    syncs = 0;
    for (std::size_t i = 0; i < names.size(); ++i, ++syncs)
      writeWhole(dir.file(names[i] + ".tmp"), bytes[i]);
    for (const std::string& n : names)
      if (::rename(dir.file(n + ".tmp").c_str(), dir.file(n).c_str()) != 0) std::abort();
    const int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0 || ::fsync(folder) != 0) std::abort();
    ::close(folder);
    ++syncs;
  }
  state.counters["syncs"] = static_cast<double>(syncs);
}
BENCHMARK(BM_EndOfRun_RawCrashSafe)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace league::testing
