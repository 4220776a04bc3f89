// One full day of the stats-entry run: a roster of 200 entered player by player on the real
// forms, then the rewrite of the season files. Without the journal each entry is appended to
// TMSTATS.TMP as it is finished; over the journal it is kept in the run log and the files are
// put in place by the run's commit.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <stdexcept>
#include <string>

#include "bench_league.h"
#include "league/journal/journal_file_store.h"
#include "league/posix_file_store.h"
#include "league/system_calls.h"
#include "menu/master_files.h"
#include "printer/printer.h"
#include "stats/stats_entry.h"
#include "sync_aside_vfs.h"

namespace league {
namespace {

class NoPrinter : public PrinterPort {
 public:
  void send(unsigned char) override {}
};

// The operator's keys for the whole day, played once per run.
class DayKeys : public KeySource {
 public:
  explicit DayKeys(std::string script) : script_(std::move(script)) {}
  void restart() { next_ = 0; }
  bool done() const { return next_ == script_.size(); }
  int waitKey() override {
    if (done()) throw std::runtime_error("the day's keys ran out");
    const char c = script_[next_++];
    return c == '\r' ? kKeyEnter : c;
  }
  std::optional<int> pollKey() override { return std::nullopt; }

 private:
  std::string script_;
  std::size_t next_ = 0;
};

struct Day {
  Day()
      : folder(bench::makeFolder()),
        store(folder),
        keys(bench::dayScript()),
        console(keys, display),
        printer(port),
        session(console, printer, store) {
    bench::writeLeague(session);
  }
  ~Day() { bench::removeFolder(folder); }

  std::string folder;
  PosixFileStore store;
  DayKeys keys;
  NoDisplay display;
  Console console;
  NoPrinter port;
  Printer printer;
  Session session;
};

double seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

// The season totals grow from one iteration to the next; the work of a day does not. "user"
// and "system" are this thread's CPU per day in milliseconds, from getrusage.
template <class D>
void runDaysOf(benchmark::State& state, D& day) {
  rusage before{};
  getrusage(RUSAGE_THREAD, &before);
  for (auto _ : state) {
    day.keys.restart();
    // As the main menu runs it: one commit around the run, where there is a journal.
    day.session.commits().begin(CommitName::statsRun());
    enterGameStats(day.session);
    day.session.commits().end();
    if (!day.keys.done()) state.SkipWithError("the run ended before the day's keys did");
  }
  rusage after{};
  getrusage(RUSAGE_THREAD, &after);
  const double days = static_cast<double>(state.iterations());
  state.counters["user_ms"] = (seconds(after.ru_utime) - seconds(before.ru_utime)) * 1e3 / days;
  state.counters["system_ms"] = (seconds(after.ru_stime) - seconds(before.ru_stime)) * 1e3 / days;
}

void runDays(benchmark::State& state) {
  Day day;
  runDaysOf(state, day);
}

// The program's day as it runs in a folder with a journal: each finished entry kept in the
// journal's run log and the end of the run recorded in LEAGUE.DB.
struct JournalledDay {
  JournalledDay()
      : journalled(startJournal(plain.folder, plain.store)),
        session(plain.console, plain.printer, *journalled) {
    session.keepCommitsIn(*journalled, *journalled);
  }
  ~JournalledDay() { journalled->finishSession(); }
  Day plain;
  std::unique_ptr<JournalFileStore> journalled;
  Session session;
  DayKeys& keys = plain.keys;
};

void runJournalledDays(benchmark::State& state) {
  JournalledDay day;
  runDaysOf(state, day);
}

void BM_FullDayOfStatsEntry(benchmark::State& state) {
  runDays(state);
}
BENCHMARK(BM_FullDayOfStatsEntry)->Unit(benchmark::kMillisecond);

// The same day with fsync() a call that returns at once: the program's own work, without
// what the disk's flushing costs.
void BM_FullDayOfStatsEntryFsyncAside(benchmark::State& state) {
  SystemCalls& calls = systemCalls();
  const SystemCalls saved = calls;
  calls.fsync = [](int) { return 0; };
  runDays(state);
  calls = saved;
}
BENCHMARK(BM_FullDayOfStatsEntryFsyncAside)->Unit(benchmark::kMillisecond);

void BM_FullDayOfStatsEntryJournalled(benchmark::State& state) {
  runJournalledDays(state);
}
BENCHMARK(BM_FullDayOfStatsEntryJournalled)->Unit(benchmark::kMillisecond);

// The journalled day with every sync aside: the data files' fsync() and the journal's own
// (SQLite's xSync) both return at once. What is left is the program's own work: the entries,
// kept in the run log, and the end of the run's commit.
void BM_FullDayOfStatsEntryJournalledFsyncAside(benchmark::State& state) {
  SystemCalls& calls = systemCalls();
  const SystemCalls saved = calls;
  calls.fsync = [](int) { return 0; };
  {
    SyncAsideVfs journalSyncsAside;
    runJournalledDays(state);
  }
  calls = saved;
}
BENCHMARK(BM_FullDayOfStatsEntryJournalledFsyncAside)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace league
