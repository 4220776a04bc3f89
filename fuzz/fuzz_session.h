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

// A folder in memory. A rewrite reaches the folder only when committed, as on disk; an append
// goes straight to the file. No file may grow past a bound far above any real league's: a
// function that keeps writing is a fault, not a large league.
class MemoryFileStore : public FileStore {
 public:
  static constexpr std::size_t kMaxFileSize = 4 << 20;

  std::map<std::string, std::string> files;

  std::string readAll(const std::string& name) override {
    auto it = files.find(name);
    if (it == files.end()) throw LeagueError(kErrFileNotFound);
    return it->second;
  }

  std::unique_ptr<FileWriter> rewrite(const std::string& name) override {
    return std::make_unique<Writer>(*this, name, true);
  }

  // The in-memory folder keeps no modes or owners to copy.
  std::unique_ptr<FileWriter> rewriteLike(const std::string& name, const std::string&) override {
    return rewrite(name);
  }

  std::unique_ptr<FileWriter> append(const std::string& name) override {
    files[name];
    return std::make_unique<Writer>(*this, name, false);
  }

  bool exists(const std::string& name) override { return files.count(name) != 0; }
  void remove(const std::string& name) override { files.erase(name); }

  std::optional<std::string> file(const std::string& name) const {
    auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }

 private:
  class Writer : public FileWriter {
   public:
    Writer(MemoryFileStore& store, std::string name, bool replace)
        : store_(store), name_(std::move(name)), replace_(replace) {}

    void write(std::string_view bytes) override {
      check(!closed_, "a write after the file was committed");
      std::string& target = replace_ ? pending_ : store_.files[name_];
      target += bytes;
      check(target.size() <= kMaxFileSize, "a file grew past any league's size");
    }
    void finish() override {}
    void commit() override {
      if (closed_) return;
      if (replace_) store_.files[name_] = std::move(pending_);
      closed_ = true;
    }

   private:
    MemoryFileStore& store_;
    std::string name_;
    bool replace_;
    bool closed_ = false;
    std::string pending_;
  };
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
