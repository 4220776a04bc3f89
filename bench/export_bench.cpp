// A whole season's export: 20 owners, 200 players and 162 stats days read from their files,
// and the five export files made from them; then the same written into a folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "export/exports.h"
#include "export/season_fixture.h"

namespace league {
namespace {

const LeagueSnapshot& wholeSeason() {
  static const LeagueSnapshot snapshot = testing::snapshotOf(testing::madeUpSeason(20, 200, 162));
  return snapshot;
}

void BM_WholeSeasonExport(benchmark::State& state) {
  const LeagueSnapshot& snapshot = wholeSeason();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::vector<ExportFile> files = exportFiles(viewOf(snapshot));
    for (const ExportFile& f : files) bytes += f.bytes.size();
    benchmark::DoNotOptimize(files);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_WholeSeasonExport)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_WholeSeasonExportIntoAFolder(benchmark::State& state) {
  const LeagueSnapshot& snapshot = wholeSeason();
  std::string dir = (std::filesystem::temp_directory_path() / "export-bench-XXXXXX").string();
  if (!::mkdtemp(dir.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  for (auto _ : state) writeExportFolder(dir + "/site", exportFiles(viewOf(snapshot)));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WholeSeasonExportIntoAFolder)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace league
