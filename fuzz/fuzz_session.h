// What every file fuzz target runs the program's functions in: a Session over a folder held in
// memory, a keyboard that answers from a fixed supply of keys, and a printer that keeps what
// it is sent. Nothing touches the disk, so each input costs only the work the program does.
//
// The only outcomes a target accepts are the function ending normally and a LeagueError with
// an expected number (the error trap's screen); anything else aborts, and libFuzzer keeps the
// input that caused it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/display.h"
#include "console/keys.h"
#include "console/league_error.h"
#include "league/channels.h"
#include "league/file_store.h"
#include "league/memory_file_store.h"
#include "menu/session.h"
#include "printer/printer.h"

namespace league::fuzz {

// Stops the run with a message; libFuzzer reports the abort and saves the input.
[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "fuzz property failed: %s\n", what);
  std::abort();
}

inline void check(bool holds, const char* what) {
  if (!holds) fail(what);
}

// A folder in memory (see league/memory_file_store.h). No file may grow past a bound far above
// any real league's: a function that keeps writing is a fault, not a large league.
class MemoryFileStore : public league::MemoryFileStore {
 public:
  static constexpr std::size_t kMaxFileSize = 4 << 20;

 protected:
  void grew(const std::string&, std::size_t size) override {
    check(size <= kMaxFileSize, "a file grew past any league's size");
  }
};

// Keys from a fixed supply; when they run out the keyboard is closed, which no menu catches,
// so a dialogue that wants more keys than it was given ends the run like a terminal that went
// away. None are ever typed ahead.
class SuppliedKeys : public KeySource {
 public:
  void add(int key) { keys_.push_back(key); }
  // The same key n times: enough pauses for any report of a full league.
  void repeat(int key, int n) {
    for (int i = 0; i < n; ++i) add(key);
  }
  int waitKey() override {
    if (keys_.empty()) throw InputClosed(0);
    int key = keys_.front();
    keys_.pop_front();
    return key;
  }
  std::optional<int> pollKey() override { return std::nullopt; }

 private:
  std::deque<int> keys_;
};

// The key a byte of a fuzz input stands for: printable characters as themselves, CR and LF
// as Enter, BS and DEL as Backspace, ESC, and a left arrow or another key for the rest.
inline int keyOfByte(unsigned char b) {
  if (b >= 32 && b <= 126) return b;
  if (b == '\r' || b == '\n') return kKeyEnter;
  if (b == 8 || b == 127) return kKeyBackspace;
  if (b == 27) return kKeyEscape;
  return b % 2 ? kKeyLeft : kOtherKey;
}

class KeptPrinter : public PrinterPort {
 public:
  static constexpr std::size_t kMaxPrintout = 4 << 20;
  void send(unsigned char byte) override {
    bytes.push_back(static_cast<char>(byte));
    check(bytes.size() <= kMaxPrintout, "a printout longer than any league's");
  }
  std::string bytes;
};

// Functions that hold the screen for a moment to be read get no wait here.
template <typename S>
void withoutPauses(S& s) {
  if constexpr (requires { s.pause; }) s.pause = [](auto) {};
}

struct FuzzSession {
  FuzzSession() { withoutPauses(session); }

  MemoryFileStore store;
  SuppliedKeys keys;
  NoDisplay display;
  Console console{keys, display};
  KeptPrinter port;
  Printer printer{port};
  Session session{console, printer, store};
};

// Runs one of the program's functions over a damaged file the way the error trap would: a
// LeagueError closes every channel and is returned as its number; 0 when none was raised.
// Any number outside `allowed` is a fault.
template <typename Action>
int trapped(Session& s, Action&& action, std::initializer_list<int> allowed) {
  try {
    action();
    return 0;
  } catch (const LeagueError& e) {
    s.channels.closeAll();
    for (int n : allowed)
      if (e.number == n) return n;
    std::fprintf(stderr, "unexpected error %d: %s\n", e.number, e.what());
    fail("an error number a damaged file cannot explain");
  }
}

// A text as the record writer leaves it: a double quote becomes an apostrophe.
inline std::string asWritten(std::string s) {
  for (char& c : s)
    if (c == '"') c = '\'';
  return s;
}

}  // namespace league::fuzz
