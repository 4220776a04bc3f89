// Types a 200-player day of stats entry into a program on a pseudo-terminal of 80 x 25, one
// key at a time, each key once the program is waiting for it, and reports the program's CPU
// per key: the program's time on the processor (/proc/PID/schedstat) from the first wait for
// a key to the last, divided by the keys typed in between. The same keys go to the yardstick
// (a minimal ncurses program that echoes them) side by side: both run at once, and each key
// goes to one and then the other (which one first alternates), so that both meet the same
// load on a shared machine.
//
//   type_a_day PROGRAM YARDSTICK [--callgrind]
//
// With --callgrind the program runs under callgrind, which counts its instructions over the
// same keys instead. Before the day the program is started 20 times in the league's folder:
// the time from its start to the drawn welcome screen (waiting for its first key), its CPU
// until then, and its peak memory (VmHWM) then and at its end.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench_league.h"
#include "printer/printer.h"

namespace {

using namespace league;

class NoKeys : public KeySource {
 public:
  int waitKey() override { return kKeyEnter; }
  std::optional<int> pollKey() override { return std::nullopt; }
};

class NoPrinter : public PrinterPort {
 public:
  void send(unsigned char) override {}
};

std::string makeLeague() {
  const std::string folder = bench::makeFolder();
  PosixFileStore store(folder);
  NoKeys keys;
  NoDisplay display;
  Console console(keys, display);
  NoPrinter port;
  Printer printer(port);
  Session session(console, printer, store);
  bench::writeLeague(session);
  return folder;
}

struct Child {
  pid_t pid = -1;
  int master = -1;
  std::string output;
  // When the last output came.
  std::chrono::steady_clock::time_point lastOutput;
};

Child start(const std::vector<std::string>& argv, const std::string& folder) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  Child child;
  child.pid = forkpty(&child.master, nullptr, nullptr, &size);
  if (child.pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    unsetenv("LEAGUE_PRINTER");
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  fcntl(child.master, F_SETFL, fcntl(child.master, F_GETFL) | O_NONBLOCK);
  return child;
}

void drain(Child& c) {
  char buffer[65536];
  for (ssize_t n; (n = read(c.master, buffer, sizeof buffer)) > 0;) {
    c.output.append(buffer, n);
    c.lastOutput = std::chrono::steady_clock::now();
  }
}

// Whether the child sleeps in a read of its terminal or a poll: waiting for a key.
bool waitingForKey(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos || close + 2 >= text.size() || text[close + 2] != 'S')
    return false;
  std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  std::string first;
  call >> number >> first;
  return number == 7 || number == 271 || (number == 0 && first == "0x0");
}

void waitUntilWaiting(Child& c) {
  // Output first, then a quiet moment in a wait for the terminal.
  for (int quiet = 0; quiet < 2;) {
    int status = 0;
    if (waitpid(c.pid, &status, WNOHANG) == c.pid) {
      std::fprintf(stderr, "type_a_day: the program ended before its keys did\n");
      std::exit(1);
    }
    pollfd p{c.master, POLLIN, 0};
    poll(&p, 1, 1);
    const std::size_t before = c.output.size();
    drain(c);
    if (c.output.size() != before) {
      quiet = 0;
      continue;
    }
    quiet = waitingForKey(c.pid) ? quiet + 1 : 0;
  }
}

long long cpuNanoseconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  long long onCpu = 0;
  in >> onCpu;
  return onCpu;
}

struct Result {
  long long nanoseconds;
  std::size_t keys;
  std::size_t bytes;
};

// Types the keys one by one into a started child; the CPU from its first wait to its last.
Result typeKeys(Child& c, const std::string& keys, const std::string& last,
                const std::string& callgrindAt = "") {
  waitUntilWaiting(c);
  if (!callgrindAt.empty())
    std::system(("callgrind_control -z " + std::to_string(c.pid) + " > /dev/null 2>&1").c_str());
  const long long before = cpuNanoseconds(c.pid);
  const std::size_t bytesBefore = c.output.size();
  for (char key : keys) {
    if (write(c.master, &key, 1) != 1) break;
    waitUntilWaiting(c);
  }
  const long long after = cpuNanoseconds(c.pid);
  if (!callgrindAt.empty())
    std::system(("callgrind_control -d " + std::to_string(c.pid) + " > /dev/null 2>&1").c_str());
  for (char key : last)
    if (write(c.master, &key, 1) != 1) break;
  return {after - before, keys.size(), c.output.size() - bytesBefore};
}

// Types the keys into both children, each key into one and then the other.
std::pair<Result, Result> typeKeysSideBySide(Child& p, Child& y, const std::string& keys,
                                             const std::string& lastP, const std::string& lastY) {
  waitUntilWaiting(p);
  waitUntilWaiting(y);
  if (const char* trace = std::getenv("TYPE_A_DAY_STRACE")) {
    std::system(
        ("strace -c -f -o " + std::string(trace) + " -p " + std::to_string(p.pid) + " &").c_str());
    usleep(500000);
  }
  const long long beforeP = cpuNanoseconds(p.pid);
  const long long beforeY = cpuNanoseconds(y.pid);
  const std::size_t bytesP = p.output.size();
  const std::size_t bytesY = y.output.size();
  bool programFirst = true;
  for (char key : keys) {
    Child* const order[2] = {programFirst ? &p : &y, programFirst ? &y : &p};
    for (Child* c : order) {
      if (write(c->master, &key, 1) != 1) break;
      waitUntilWaiting(*c);
    }
    programFirst = !programFirst;
  }
  const long long afterP = cpuNanoseconds(p.pid);
  const long long afterY = cpuNanoseconds(y.pid);
  for (char key : lastP)
    if (write(p.master, &key, 1) != 1) break;
  for (char key : lastY)
    if (write(y.master, &key, 1) != 1) break;
  return {{afterP - beforeP, keys.size(), p.output.size() - bytesP},
          {afterY - beforeY, keys.size(), y.output.size() - bytesY}};
}

void finish(Child& c) {
  for (int i = 0; i < 20000; ++i) {
    drain(c);
    int status = 0;
    if (waitpid(c.pid, &status, WNOHANG) == c.pid) break;
    usleep(1000);
  }
  close(c.master);
}

long long kilobytesOf(pid_t pid, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field, 0) == 0) return std::atoll(line.c_str() + std::strlen(field));
  return -1;
}

// Starts the program again and again; the medians of its start-up, from the fork to the last
// byte of the welcome screen.
void measureStartUp(const std::string& program, const std::string& folder) {
  std::vector<double> wall, cpu;
  std::vector<long long> peak;
  constexpr int kRuns = 21;
  for (int run = 0; run < kRuns; ++run) {
    const auto started = std::chrono::steady_clock::now();
    Child c = start({program}, folder);
    waitUntilWaiting(c);
    // The welcome screen is drawn when its last byte has come.
    const auto shown = c.lastOutput;
    const long long onCpu = cpuNanoseconds(c.pid);
    const long long hwm = kilobytesOf(c.pid, "VmHWM:");
    const std::string quit = " 9\r";
    for (char key : quit)
      if (write(c.master, &key, 1) != 1) break;
    rusage usage{};
    int status = 0;
    for (int i = 0; i < 20000 && wait4(c.pid, &status, WNOHANG, &usage) != c.pid; ++i) {
      drain(c);
      usleep(500);
    }
    close(c.master);
    // The first run may make the journal; it does not count.
    if (run == 0) continue;
    wall.push_back(std::chrono::duration<double, std::milli>(shown - started).count());
    cpu.push_back(static_cast<double>(onCpu) / 1e6);
    peak.push_back(std::max(hwm, static_cast<long long>(usage.ru_maxrss)));
  }
  auto median = [](auto v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  std::printf("start-up to the welcome screen: %.2f ms (median of %d), %.2f ms of CPU\n",
              median(wall), kRuns - 1, median(cpu));
  std::printf("peak memory: %lld KB\n", median(peak));
}

long long callgrindTotal(const std::string& pattern) {
  // The last dump callgrind wrote: its "totals:" line.
  FILE* list = popen(("ls -t " + pattern + " 2>/dev/null").c_str(), "r");
  char name[4096] = {0};
  if (list == nullptr || fgets(name, sizeof name, list) == nullptr) return -1;
  pclose(list);
  std::string file(name);
  file.erase(file.find_last_not_of("\n") + 1);
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0)
      return std::atoll(line.c_str() + line.find(':') + 1);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: type_a_day PROGRAM YARDSTICK [--callgrind]\n");
    return 2;
  }
  char* resolved = realpath(argv[1], nullptr);
  char* resolvedYardstick = realpath(argv[2], nullptr);
  if (resolved == nullptr || resolvedYardstick == nullptr) {
    std::fprintf(stderr, "type_a_day: no such program\n");
    return 2;
  }
  const std::string program = resolved;
  const std::string yardstick = resolvedYardstick;
  std::free(resolved);
  std::free(resolvedYardstick);
  const bool callgrind = argc > 3 && std::string(argv[3]) == "--callgrind";
  // Past the welcome screen, selection 6, the day, back at the main menu.
  const std::string day = " 6\r" + bench::dayScript();
  const std::string folder = makeLeague();

  if (callgrind) {
    // Kept for callgrind_annotate: the counts between the first wait and the last.
    const std::string out = "/tmp/type_a_day.callgrind";
    std::system(("rm -f " + out + ".*").c_str());
    Child c = start(
        {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + out + ".%p", program}, folder);
    Result r = typeKeys(c, day, "9\r", out);
    finish(c);
    const long long instructions = callgrindTotal(out + ".*.*");
    std::printf("program under callgrind: %zu keys, %lld instructions per key (%s.*.1)\n", r.keys,
                instructions < 0 ? -1 : instructions / static_cast<long long>(r.keys), out.c_str());
  } else {
    measureStartUp(program, folder);
    Child p = start({program}, folder);
    Child y = start({yardstick}, folder);
    const auto [rp, ry] = typeKeysSideBySide(p, y, day, "9\r", "\x04");
    finish(p);
    finish(y);
    if (const char* keep = std::getenv("TYPE_A_DAY_OUTPUT")) std::ofstream(keep) << p.output;
    const double perKeyProgram = static_cast<double>(rp.nanoseconds) / rp.keys / 1000.0;
    const double perKeyYardstick = static_cast<double>(ry.nanoseconds) / ry.keys / 1000.0;
    std::printf("keys typed: %zu; terminal output per key: program %zu bytes, yardstick %zu\n",
                rp.keys, rp.bytes / rp.keys, ry.bytes / ry.keys);
    std::printf("program:   %8.1f us of CPU per key\n", perKeyProgram);
    std::printf("yardstick: %8.1f us of CPU per key\n", perKeyYardstick);
    std::printf("ratio:     %8.2f\n", perKeyProgram / perKeyYardstick);
  }
  bench::removeFolder(folder);
  return 0;
}
