// `league history` of a season's 2,000 commits: every commit's line and its account of what
// it changed, read from the journal in one pass; and the same with --brief, the lines alone,
// as the yardstick.
#include <benchmark/benchmark.h>

#include <sstream>

#include "app/commands/command.h"
#include "bench_league.h"
#include "support/long_journal.h"

namespace league {
namespace {

class LongJournal {
 public:
  LongJournal() : folder_(bench::makeFolder()) { testing::writeLongJournal(folder_); }
  ~LongJournal() { bench::removeFolder(folder_); }
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
};

const LongJournal& longJournal() {
  static const LongJournal journal;
  return journal;
}

void history(benchmark::State& state, std::vector<std::string> arguments) {
  const std::string& folder = longJournal().folder();
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::ostringstream out, err;
    CommandContext context{folder, arguments, out, err};
    if (kHistoryCommand.run(context) != 0) state.SkipWithError("history failed");
    bytes += out.str().size();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_HistoryWithAccounts(benchmark::State& state) {
  history(state, {});
}
BENCHMARK(BM_HistoryWithAccounts)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_HistoryBrief(benchmark::State& state) {
  history(state, {"--brief"});
}
BENCHMARK(BM_HistoryBrief)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace
}  // namespace league
