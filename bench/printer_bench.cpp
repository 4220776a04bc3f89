// The five printer reports of the print menu over a full league, to a file and to a command,
// side by side with writing the same bytes in one write (open, one write, close; or start the
// command, one write, wait). "writes" counts the write() calls of one iteration.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "bench_league.h"
#include "printer/printer_ports.h"
#include "stats/stats_entry.h"
#include "write_counter.h"

namespace league {
namespace {

struct KeysRanOut : std::runtime_error {
  KeysRanOut() : std::runtime_error("keys ran out") {}
};

class Keys : public KeySource {
 public:
  explicit Keys(std::string script) : script_(std::move(script)) {}
  int waitKey() override {
    if (next_ == script_.size()) throw KeysRanOut();
    const char c = script_[next_++];
    return c == '\r' ? kKeyEnter : c;
  }
  std::optional<int> pollKey() override { return std::nullopt; }

 private:
  std::string script_;
  std::size_t next_ = 0;
};

class Capture : public PrinterPort {
 public:
  void send(unsigned char byte) override { bytes.push_back(static_cast<char>(byte)); }
  std::string bytes;
};

// Runs the main menu over the folder with the keys until they run out.
void runMenu(const std::string& folder, PrinterPort& port, const std::string& script) {
  PosixFileStore store(folder);
  Keys keys(script);
  NoDisplay display;
  Console console(keys, display);
  Printer printer(port);
  Session session(console, printer, store);
  session.pause = [](std::chrono::milliseconds) {};
  try {
    runMainMenu(session);
  } catch (const KeysRanOut&) {
  }
}

const std::string kFiveReports = "7\r2\r7\r4\r7\r6\r7\r7\r7\r8\r";

// The league with one day entered, and the bytes of its five printer reports.
struct Reports {
  Reports() : folder(bench::makeFolder()) {
    {
      PosixFileStore store(folder);
      Keys keys(bench::dayScript());
      NoDisplay display;
      Console console(keys, display);
      Capture port;
      Printer printer(port);
      Session session(console, printer, store);
      bench::writeLeague(session);
      enterGameStats(session);
    }
    statsFile = readAll(folder + "/TMSTATS.TMP");
    Capture port;
    runMenu(folder, port, kFiveReports);
    restoreStatsFile();
    bytes = port.bytes;
    // The report as the operations that printed it: a line's text, then its line end unless
    // the 80th character ended the line by itself.
    for (std::size_t start = 0; start < bytes.size();) {
      const std::size_t end = bytes.find("\r\n", start);
      lines.push_back(bytes.substr(start, end - start));
      start = end + 2;
    }
  }
  ~Reports() { bench::removeFolder(folder); }

  static std::string readAll(const std::string& path) {
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    ::close(fd);
    return text;
  }
  // The daily report appends a terminator to TMSTATS.TMP every time it runs.
  void restoreStatsFile() const {
    const int fd = ::open((folder + "/TMSTATS.TMP").c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (::write(fd, statsFile.data(), statsFile.size()) < 0) throw std::runtime_error("write");
    ::close(fd);
  }
  // Prints the report's lines through the printer operations, as one job.
  void replay(PrinterPort& port) const {
    Printer printer(port);
    for (const std::string& line : lines) {
      printer.printText(line);
      if (line.size() < kPrinterWidth) printer.printEndLine();
    }
    printer.endJob();
  }

  std::string folder;
  std::string statsFile;
  std::string bytes;
  std::vector<std::string> lines;
};

Reports& reports() {
  static Reports r;
  return r;
}

std::string outFile() {
  return reports().folder + "/out.txt";
}

void truncateOut() {
  ::truncate(outFile().c_str(), 0);
}

void report(benchmark::State& state, long writes) {
  state.counters["writes"] = static_cast<double>(writes);
  state.counters["bytes"] = static_cast<double>(reports().bytes.size());
}

// The five reports' bytes through the printer operations, one job, to a file.
void BM_PrintReportsToFile(benchmark::State& state) {
  Reports& r = reports();
  FilePrinterPort port(outFile());
  {
    truncateOut();
    Capture check;
    r.replay(check);
    if (check.bytes != r.bytes) state.SkipWithError("the replay prints other bytes");
  }
  for (auto _ : state) {
    r.replay(port);
    state.PauseTiming();
    truncateOut();
    state.ResumeTiming();
  }
  report(state, bench::writesOf([&] { r.replay(port); }));
}
BENCHMARK(BM_PrintReportsToFile);

// The yardstick: the same bytes in one write to the same file.
void BM_ReportBytesInOneWriteToFile(benchmark::State& state) {
  Reports& r = reports();
  FilePrinterPort port(outFile());
  const auto* data = reinterpret_cast<const unsigned char*>(r.bytes.data());
  auto once = [&] {
    std::size_t sent = 0;
    port.sendRun(data, r.bytes.size(), sent);
    port.endJob();
  };
  for (auto _ : state) {
    once();
    state.PauseTiming();
    truncateOut();
    state.ResumeTiming();
  }
  report(state, bench::writesOf(once));
}
BENCHMARK(BM_ReportBytesInOneWriteToFile);

const char* const kCommand = "cat > /dev/null";

void BM_PrintReportsToCommand(benchmark::State& state) {
  Reports& r = reports();
  CommandPrinterPort port(kCommand);
  for (auto _ : state) r.replay(port);
  report(state, bench::writesOf([&] { r.replay(port); }));
}
BENCHMARK(BM_PrintReportsToCommand)->Unit(benchmark::kMicrosecond);

void BM_ReportBytesInOneWriteToCommand(benchmark::State& state) {
  Reports& r = reports();
  CommandPrinterPort port(kCommand);
  const auto* data = reinterpret_cast<const unsigned char*>(r.bytes.data());
  auto once = [&] {
    std::size_t sent = 0;
    port.sendRun(data, r.bytes.size(), sent);
    port.endJob();
  };
  for (auto _ : state) once();
  report(state, bench::writesOf(once));
}
BENCHMARK(BM_ReportBytesInOneWriteToCommand)->Unit(benchmark::kMicrosecond);

// The whole of the five reports from the print menu, reading and sorting the files included.
void BM_FiveReportsFromTheMenuToFile(benchmark::State& state) {
  Reports& r = reports();
  FilePrinterPort port(outFile());
  for (auto _ : state) {
    runMenu(r.folder, port, kFiveReports);
    state.PauseTiming();
    truncateOut();
    r.restoreStatsFile();
    state.ResumeTiming();
  }
  report(state, bench::writesOf([&] { runMenu(r.folder, port, kFiveReports); }));
  r.restoreStatsFile();
}
BENCHMARK(BM_FiveReportsFromTheMenuToFile)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace league
