// Loading and saving a full roster of 200 players, and the two number forms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "console/number_form.h"
#include "league/posix_file_store.h"
#include "menu/master_files.h"
#include "printer/printer.h"

namespace league {
namespace {

class NullPrinter : public PrinterPort {
 public:
  void send(unsigned char) override {}
};

class NoKeys : public KeySource {
 public:
  // Answers every wait at once with Enter, so a prompt could not hold up a benchmark.
  int waitKey() override { return kKeyEnter; }
  std::optional<int> pollKey() override { return std::nullopt; }
};

// A session on a fresh folder under /tmp holding a full TMPLAYER.
struct Bench {
  Bench()
      : folder(makeFolder()),
        store(folder),
        console(keys, display),
        printer(port),
        session(console, printer, store) {
    // Slots count from 1, and owner numbers cycle through 1 to 20: slot 19 gets owner 20, slot 20
    // gets owner 1.
    for (int i = 1; i <= kMaxPlayers; ++i)
      session.players[i] = PlayerRecord{float(i % 20 + 1),
                                        "R",
                                        "PLAYER NUMBER " + std::to_string(i),
                                        "ST.LOUIS CARDS",
                                        55,
                                        123,
                                        67,
                                        21,
                                        0,
                                        480,
                                        1234};
    // Saved here, outside any timed loop, so that loadPlayers has a file to read.
    savePlayers(session, kMaxPlayers, Split::kUpdate);
  }
  ~Bench() { std::system(("rm -rf " + folder).c_str()); }
  static std::string makeFolder() {
    // A writable array, because mkdtemp replaces the X's in place; the result points into it and
    // is copied into the string before the array goes.
    char name[] = "/tmp/league-bench.XXXXXX";
    return mkdtemp(name);
  }
  // Members are built in this order: the store needs the folder's name, and the session needs the
  // console, printer and store made before it.
  std::string folder;
  PosixFileStore store;
  NoKeys keys;
  NoDisplay display;
  Console console;
  NullPrinter port;
  Printer printer;
  Session session;
};

void BM_LoadFullRoster(benchmark::State& state) {
  Bench b;
  for (auto _ : state) benchmark::DoNotOptimize(loadPlayers(b.session));
}
BENCHMARK(BM_LoadFullRoster);

void BM_SaveFullRoster(benchmark::State& state) {
  Bench b;
  for (auto _ : state) savePlayers(b.session, kMaxPlayers, Split::kUpdate);
}
BENCHMARK(BM_SaveFullRoster);

// Makes the file's bytes without passing the store, so comparing with BM_SaveFullRoster shows what
// the writing adds.
void BM_FullRosterBytes(benchmark::State& state) {
  Bench b;
  for (auto _ : state)
    benchmark::DoNotOptimize(playerFileBytes(b.session.players, kMaxPlayers, Split::kUpdate));
}
BENCHMARK(BM_FullRosterBytes);

void BM_DisplayNumber(benchmark::State& state) {
  // A float holds this value exactly, half included.
  float x = 1234568.5f;
  for (auto _ : state) benchmark::DoNotOptimize(displayNumber(x));
}
BENCHMARK(BM_DisplayNumber);

void BM_FileNumber(benchmark::State& state) {
  // 0.1 has no exact binary form; the float is about 0.1000000015.
  float x = 0.1f;
  for (auto _ : state) benchmark::DoNotOptimize(fileNumber(x));
}
BENCHMARK(BM_FileNumber);

}  // namespace
}  // namespace league
