// Random keys through the whole main menu: thousands of sessions of a few hundred keys each,
// from a folder with no files, from a new year's empty league, from the small league of the
// report tests (also with today's club list) and from a league with every owner and all but one
// player, now and then with
// a printer or a disk that fails. Whatever is typed, the program neither
// crashes nor hangs, and every data file it leaves reads back whole: the master files load
// and save back to the very same bytes, and the per-day files hold nothing but whole records.
//
// Session n uses the random engine seeded with kFirstSeed + n alone, so a session is the same
// whichever sessions ran before it. A failing session prints its number, seed and keys;
//   LEAGUE_MONKEY_SESSION=n league_tests --gtest_filter='Monkey.*'
// plays that session alone. LEAGUE_MONKEY_SESSIONS changes the number of sessions of a longer
// run, and LEAGUE_MONKEY_SECONDS bounds its time. A run of the default size plays every one of
// its sessions, whatever time they take, and the test asserts that it did: the figures the
// README gives are the ones every run reaches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/main_menu.h"
#include "console/answer.h"
#include "league/club_file.h"
#include "league/data_files.h"
#include "league/posix_file_store.h"
#include "league/record_format.h"
#include "menu/master_files.h"
#include "menu/new_year.h"
#include "players/mlb_team_list.h"
#include "reports/fixture_league.h"
#include "stats/per_day_files.h"
#include "support/fake_printer.h"
#include "support/faulty_file_store.h"
#include "support/folders_in_memory.h"
#include "support/scripted_keys.h"
#include "support/temp_dir.h"
#include "support/test_session.h"

namespace league::testing {
namespace {

constexpr unsigned kFirstSeed = 19870401;
constexpr int kSessions = 15000;
// The keys the kSessions sessions type, all told (their seeds fix them).
constexpr long kFewestKeys = 4'500'000;
// A session that has not ended by then has hung: its keys are few and bounded.
constexpr auto kHangLimit = std::chrono::seconds(60);

long fromEnvironment(const char* name, long fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::strtol(value, nullptr, 10) : fallback;
}

// ---------------------------------------------------------------------------------------
// The keys of one session, in the key script's notation (see scripted_keys.h).

class KeyMaker {
 public:
  explicit KeyMaker(std::mt19937& random) : random_(random) {}

  // A script of exactly `keys` keys; the last answer may be cut short.
  std::string script(int keys) {
    out_.clear();
    made_ = 0;
    limit_ = keys;
    while (made_ < limit_) add();
    return out_;
  }

 private:
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  char printable() { return static_cast<char>(32 + below(95)); }

  // Typed characters only: '~' is written as itself unless an editing key is meant.
  void typed(std::string_view text) {
    for (char c : text) {
      key(std::string_view(&c, 1));
      if (c == '~') key("X");  // never read as ~L or ~F
    }
  }
  void key(std::string_view notation) {
    if (made_ == limit_) return;
    out_ += notation;
    ++made_;
  }

  // Menu selections and answers come as whole answers, mostly ended by Enter; editing keys
  // and stray characters come on their own.
  void add() {
    static const char* const kLetters[] = {"Y", "N", "X", "T", "P", "y", "n",
                                           "x", "t", "p", "R", "I", "r", "i"};
    static const char* const kNumbers[] = {
        "0",   "0.5", "1.5", "2.5", "-3",  "1E9",   "-1E9",   "1E39", "20",   "21",
        "199", "200", "201", "-50", "-51", "1000",  "1001",   "&HFF", "&B11", "1D2",
        " 7",  "7 ",  "+4",  "3.",  ".5",  "1e-50", "999999", "28",   "29",   "-0"};
    static const char* const kTexts[] = {"SMITH",  "JONES, CHIPPER", "\"A, B\"", "\"QUOTED",
                                         "O'NEIL", "  LEADING",      "TRAIL  ",  "\"",
                                         ",",      "a\"b",           "JUNE 15",  "PITCHING STAFF"};
    const int pick = below(100);
    if (pick < 34) {  // a menu item or a small number
      const int digit = below(20) == 0 ? 9 : 1 + below(8);
      typed(std::to_string(digit));
      key("\r");
    } else if (pick < 46) {
      key("\r");
    } else if (pick < 58) {
      typed(kLetters[below(static_cast<int>(std::size(kLetters)))]);
      key("\r");
    } else if (pick < 64) {
      typed(kNumbers[below(static_cast<int>(std::size(kNumbers)))]);
      key("\r");
    } else if (pick < 68) {
      typed(kTexts[below(static_cast<int>(std::size(kTexts)))]);
      key("\r");
    } else if (pick < 73) {  // a word of random characters
      std::string word;
      for (int n = 1 + below(24); n > 0; --n) word += printable();
      typed(word);
      key("\r");
    } else if (pick < 77) {
      typed(std::string(1, printable()));
    } else if (pick < 82) {
      key(" ");
    } else if (pick < 86) {
      key("\b");
    } else if (pick < 89) {
      key("\x1b");
    } else if (pick < 92) {
      key("~L");
    } else if (pick < 94) {
      key("~F");
    } else if (pick < 96) {  // a long answer, at the answer's limit or past it
      std::string word;
      const int length = below(2) == 0 ? kMaxAnswerLength : 200 + below(120);
      for (int n = 0; n < length; ++n)
        word += below(3) == 0 ? ' ' : static_cast<char>('A' + below(26));
      typed(word);
      key("\r");
    } else {  // several Enters: through questions that take anything
      for (int n = 2 + below(4); n > 0; --n) key("\r");
    }
  }

  std::mt19937& random_;
  std::string out_;
  int made_ = 0;
  int limit_ = 0;
};

// The script as C++ text, to be pasted into a test.
std::string asCppString(std::string_view script) {
  std::string out = "\"";
  for (char c : script) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\b') {
      out += "\\b";
    } else if (c == '\x1b') {
      out += "\\x1b\"\"";
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// ---------------------------------------------------------------------------------------
// What is printed when a session crashes or hangs, prepared before the session starts.

std::string gCurrentSession;

extern "C" void onFatalSignal(int signal);

class FatalSignalReport {
 public:
  FatalSignalReport() {
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals) sigaction(s, &action, &previous()[index(s)]);
  }
  ~FatalSignalReport() {
    for (int s : kSignals) sigaction(s, &previous()[index(s)], nullptr);
  }
  // Puts back whatever handled the signal before (the sanitizers' report, or the default).
  static void restore(int s) { sigaction(s, &previous()[index(s)], nullptr); }

 private:
  static constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
  static std::size_t index(int s) {
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
      if (kSignals[i] == s) return i;
    return 0;
  }
  static std::array<struct sigaction, std::size(kSignals)>& previous() {
    static std::array<struct sigaction, std::size(kSignals)> actions{};
    return actions;
  }
};

extern "C" void onFatalSignal(int signal) {
  // Only async-signal-safe calls: the text was made before the session began.
  const char head[] = "\nmonkey: the program died in ";
  [[maybe_unused]] ssize_t n = write(2, head, sizeof head - 1);
  n = write(2, gCurrentSession.data(), gCurrentSession.size());
  FatalSignalReport::restore(signal);
  raise(signal);
}

// Ends the test binary with the session's description when a session runs too long.
class HangWatch {
 public:
  HangWatch() : thread_([this] { watch(); }) {}
  ~HangWatch() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_one();
    thread_.join();
  }
  void started(const std::string& description) {
    std::lock_guard<std::mutex> lock(mutex_);
    description_ = description;
    deadline_ = std::chrono::steady_clock::now() + kHangLimit;
    running_ = true;
    ++generation_;
    changed_.notify_one();
  }
  void ended() {
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
    ++generation_;
    changed_.notify_one();
  }

 private:
  void watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stop_) {
      if (!running_) {
        changed_.wait(lock);
        continue;
      }
      const long generation = generation_;
      if (changed_.wait_until(lock, deadline_, [&] { return stop_ || generation_ != generation; }))
        continue;
      std::fprintf(stderr, "\nmonkey: hung for %lld s in %s",
                   static_cast<long long>(kHangLimit.count()), description_.c_str());
      std::fflush(stderr);
      std::_Exit(3);
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::string description_;
  std::chrono::steady_clock::time_point deadline_;
  bool running_ = false;
  bool stop_ = false;
  long generation_ = 0;
  std::thread thread_;
};

// ---------------------------------------------------------------------------------------
// The checks of the files a session leaves.

// A fresh program over the folder: what a later start-up would find.
struct Reader {
  explicit Reader(const std::string& folder) : store(folder) {}
  PosixFileStore store;
  TestSession<> program{store};
  Session& session = program.session;
};

// The problems of the master files of a folder, under the names given: each loads, and saves
// back to its very bytes.
std::string masterFileProblems(const TempDir& dir, const std::string& ownersName,
                               const std::string& playersName) {
  std::string problems;
  auto problem = [&](const std::string& text) { problems += "  " + text + "\n"; };
  Reader r(dir.path());
  if (std::optional<std::string> bytes = dir.read("OWNERMAS")) {
    try {
      const int n = loadOwners(r.session);
      if (ownerFileBytes(r.session.owners, n) != *bytes)
        problem(ownersName + " does not save back to its own bytes:\n" + *bytes);
    } catch (const LeagueError& e) {
      problem(ownersName + " does not load: error " + std::to_string(e.number) + "\n" + *bytes);
    }
  }
  if (std::optional<std::string> bytes = dir.read("TMPLAYER")) {
    try {
      const int n = loadPlayers(r.session);
      if (playerFileBytes(r.session.players, n, Split::kEntry) != *bytes &&
          playerFileBytes(r.session.players, n, Split::kUpdate) != *bytes)
        problem(playersName + " does not save back to its own bytes:\n" + *bytes);
    } catch (const LeagueError& e) {
      problem(playersName + " does not load: error " + std::to_string(e.number) + "\n" + *bytes);
    }
  }
  return problems;
}

// The problems of the league's files, empty when there are none.
std::string fileProblems(const TempDir& dir) {
  std::string problems;
  auto problem = [&](const std::string& text) { problems += "  " + text + "\n"; };

  const std::string ownerBackup = backupName(kOwnerMaster);
  const std::string playerBackup = backupName(kPlayerMaster);
  const std::string clubBackup = backupName(kClubFile);
  for (const std::string& name : dir.listing()) {
    bool known = name == ownerBackup || name == playerBackup || name == clubBackup;
    for (const DataFile& data : kDataFiles) known = known || name == data.name;
    if (!known) problem("a file that is not a data file: " + name);
  }

  problems += masterFileProblems(dir, "OWNERMAS", "TMPLAYER");
  // The club list and its copy, as they were: nothing but the league teams command writes it.
  for (const std::string& name : {std::string(kClubFile.name), clubBackup}) {
    if (std::optional<std::string> bytes = dir.read(name)) {
      try {
        readClubFile(*bytes);
      } catch (const LeagueError& e) {
        problem(name + " does not load: " + e.what());
      }
    }
  }
  // The new year's copies of the season before, loaded the same way from a folder of their own.
  {
    TempDir copies;
    if (std::optional<std::string> bytes = dir.read(ownerBackup)) copies.write("OWNERMAS", *bytes);
    if (std::optional<std::string> bytes = dir.read(playerBackup)) copies.write("TMPLAYER", *bytes);
    problems += masterFileProblems(copies, ownerBackup, playerBackup);
  }

  // Entries and the terminators the daily report appends, each whole.
  if (std::optional<std::string> bytes = dir.read("TMSTATS.TMP")) {
    RecordReader in(*bytes);
    std::string again;
    try {
      for (;;) {
        float owner = 0;
        try {
          owner = in.readNumber();
        } catch (const LeagueError& e) {
          if (e.number == kErrPastEndOfFile) break;  // between two records: the end
          throw;
        }
        StatsEntry e{owner, in.readText(), in.readText(), in.readText()};
        for (float PlayerRecord::*number : kStatNumbers) e.*number = in.readNumber();
        again += owner == 0 ? std::string(kPlayerTerminatorLine) : statsEntryLines(e);
      }
      if (again != *bytes) problem("TMSTATS.TMP is not whole records:\n" + *bytes);
    } catch (const LeagueError& e) {
      problem("TMSTATS.TMP ends inside a record: error " + std::to_string(e.number) + "\n" +
              *bytes);
    }
  }
  if (std::optional<std::string> bytes = dir.read("DAILYTOT.TMP")) {
    RecordReader in(*bytes);
    try {
      const std::string date = in.readText();
      std::string again = RecordLine().text(date).end();
      for (int owners = 0;; ++owners) {
        OwnerDailyTotal t;
        t.teamNumber = in.readNumber();
        t.ownerName = in.readText();
        t.teamName = in.readText();
        t.dailyPoints = in.readNumber();
        if (t.teamNumber == 0) break;
        if (owners == kMaxOwners) throw LeagueError(kErrSubscriptOutOfRange, "too many owners");
        again += ownerDailyTotalLine(t);
      }
      again += kDailyTotalTerminatorLine;
      if (again != *bytes) problem("DAILYTOT.TMP is not its own records:\n" + *bytes);
    } catch (const LeagueError& e) {
      problem("DAILYTOT.TMP does not read back: error " + std::to_string(e.number) + "\n" + *bytes);
    }
  }
  return problems;
}

// ---------------------------------------------------------------------------------------
// One session.

enum class Start {
  kNoFiles,
  kEmptyLeague,
  kFixtureLeague,
  kFullLeague,
  kFullLeagueNoDay,
  kTodaysLeague
};

const char* nameOf(Start s) {
  switch (s) {
    case Start::kNoFiles:
      return "a folder with no files";
    case Start::kEmptyLeague:
      return "an empty league";
    case Start::kFixtureLeague:
      return "the fixture league";
    case Start::kFullLeague:
      return "a full league";
    case Start::kFullLeagueNoDay:
      return "a full league before its first game day";
    case Start::kTodaysLeague:
      return "the fixture league with today's clubs";
  }
  return "";
}

struct Plan {
  int number = 0;
  unsigned seed = 0;
  Start start = Start::kNoFiles;
  std::string script;
  int keys = 0;
  std::string faults;  // in words, for the report of a failing session
  std::function<void(FakePrinter&, FaultyFileStore&)> arm;
};

Plan planOf(int number) {
  Plan plan;
  plan.number = number;
  plan.seed = kFirstSeed + static_cast<unsigned>(number);
  std::mt19937 random(plan.seed);
  auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };

  static const Start kStarts[] = {
      Start::kNoFiles,       Start::kEmptyLeague,  Start::kEmptyLeague, Start::kFixtureLeague,
      Start::kFixtureLeague, Start::kTodaysLeague, Start::kFullLeague,  Start::kFullLeagueNoDay};
  plan.start = kStarts[below(static_cast<int>(std::size(kStarts)))];
  plan.keys = 200 + below(201);
  plan.script = KeyMaker(random).script(plan.keys);

  static const int kPrinterErrors[] = {kErrPrinterTimeout, kErrDeviceFault, kErrOutOfPaper,
                                       kErrDeviceIo};
  static const int kFileErrors[] = {kErrFileNotFound,   kErrDiskFull,     kErrPastEndOfFile,
                                    kErrWriteProtected, kErrDiskNotReady, 100 + 5};
  const int fault = below(20);
  if (fault < 3) {
    const std::size_t after = static_cast<std::size_t>(below(1600));
    const int error = kPrinterErrors[below(4)];
    plan.faults = "the printer fails with " + std::to_string(error) + " after " +
                  std::to_string(after) + " bytes";
    plan.arm = [=](FakePrinter& p, FaultyFileStore&) { p.failAfter(after, error); };
  } else if (fault < 6) {
    const int call = 1 + below(40);
    const int error = kFileErrors[below(static_cast<int>(std::size(kFileErrors)))];
    plan.faults = "file call " + std::to_string(call) + " fails with " + std::to_string(error);
    plan.arm = [=](FakePrinter&, FaultyFileStore& f) { f.failCall(call, error); };
  } else if (fault < 8) {
    const std::size_t bytes = static_cast<std::size_t>(below(3000));
    plan.faults = "the disk is full after " + std::to_string(bytes) + " bytes";
    plan.arm = [=](FakePrinter&, FaultyFileStore& f) { f.failWritesAfter(bytes); };
  } else if (fault == 8) {
    plan.faults = "the disk is write-protected";
    plan.arm = [](FakePrinter&, FaultyFileStore& f) { f.setWriteProtected(true); };
  } else if (fault == 9) {
    plan.faults = "the disk is not ready";
    plan.arm = [](FakePrinter&, FaultyFileStore& f) { f.setNotReady(true); };
  }
  return plan;
}

std::string describe(const Plan& plan) {
  return "session " + std::to_string(plan.number) + " (seed " + std::to_string(plan.seed) +
         "), from " + nameOf(plan.start) + (plan.faults.empty() ? "" : ", " + plan.faults) + ", " +
         std::to_string(plan.keys) + " keys:\n" + asCppString(plan.script) + "\n";
}

// The data files a session starts with, by name.
using StartFiles = std::vector<std::pair<std::string, std::string>>;

// Twenty owners (no room for more) and 199 players (room for one), sorted by team, with a day
// of 130 entries: enough for every report to run over pages. Before the first game day there
// are no per-day files at all.
StartFiles fullLeague(bool gameDay) {
  StartFiles files;
  OwnerTable owners;
  for (int t = 1; t <= kMaxOwners; ++t)
    owners[t] = OwnerRecord{static_cast<float>(t), "OWNER " + std::to_string(t),
                            "555-01" + std::to_string(10 + t), "TEAM " + std::to_string(t),
                            static_cast<float>((t * 37) % 200 - 50)};
  files.emplace_back("OWNERMAS", ownerFileBytes(owners, kMaxOwners));

  PlayerTable players;
  const int count = kMaxPlayers - 1;
  for (int slot = 1; slot <= count; ++slot) {
    const int team = 1 + (slot - 1) * MlbTeamList::kTeams / count;
    const bool staff = slot % 8 == 1;
    const std::string code = staff ? "P" : slot % 3 ? "R" : "I";
    const float owner = static_cast<float>(1 + (slot * 7) % kMaxOwners);
    players[slot] = player(owner, code, staff ? "PITCHING STAFF" : "PLAYER " + std::to_string(slot),
                           std::string(MlbTeamList::team(team)),
                           {static_cast<float>(slot % 11), static_cast<float>(slot % 13), 2, 1, 3,
                            static_cast<float>(slot % 17), static_cast<float>(slot % 90 - 20)});
  }
  files.emplace_back("TMPLAYER", playerFileBytes(players, count, Split::kUpdate));
  if (!gameDay) return files;

  std::string stats;
  for (int slot = 1; slot <= 130; ++slot) stats += entryLines(players[slot]);
  files.emplace_back("TMSTATS.TMP", stats);
  std::string daily = RecordLine().text("JULY 4").end();
  for (int t = 1; t <= kMaxOwners; ++t)
    daily += dailyTotalLine(static_cast<float>(t), owners[t].ownerName, owners[t].teamName,
                            static_cast<float>(t % 9));
  files.emplace_back("DAILYTOT.TMP", daily + std::string(kDailyTotalTerminatorLine));
  return files;
}

StartFiles filesOf(Start start) {
  switch (start) {
    case Start::kNoFiles:
      return {};
    case Start::kEmptyLeague:
      return {{"OWNERMAS", std::string(kOwnerTerminatorLine)},
              {"TMPLAYER", std::string(kPlayerTerminatorLine)}};
    case Start::kFixtureLeague: {
      const FixtureLeague league = fixtureLeague();
      return {{"OWNERMAS", ownerFileBytes(league.owners, league.ownerCount)},
              {"TMPLAYER", playerFileBytes(league.players, league.playerCount, Split::kUpdate)},
              {"TMSTATS.TMP", fixtureStatsFile()},
              {"DAILYTOT.TMP", fixtureDailyTotalsFile()}};
    }
    case Start::kFullLeague:
      return fullLeague(true);
    case Start::kFullLeagueNoDay:
      return fullLeague(false);
    case Start::kTodaysLeague: {
      StartFiles files = filesOf(Start::kFixtureLeague);
      files.emplace_back(kClubFile.name, clubFileBytes(todaysClubs()));
      return files;
    }
  }
  return {};
}

// Made once: the sessions only copy them.
void startFolder(const TempDir& dir, Start start) {
  static const std::array<StartFiles, 6> kFiles = {
      filesOf(Start::kNoFiles),    filesOf(Start::kEmptyLeague),     filesOf(Start::kFixtureLeague),
      filesOf(Start::kFullLeague), filesOf(Start::kFullLeagueNoDay), filesOf(Start::kTodaysLeague)};
  for (const auto& [name, bytes] : kFiles[static_cast<std::size_t>(start)]) dir.write(name, bytes);
}

// The error screens shown, by the first line of each, read off the screen whenever it is shown.
// The three printer screens that ask to check the printer are all counted as 27.
class ErrorScreenWatch : public Display {
 public:
  void show(const Screen& screen) override {
    static const std::pair<const char*, int> kFirstLines[] = {
        {"THERE ARE NO FILES", kErrFileNotFound},
        {"CHECK TO SEE IF THE", kErrOutOfPaper},
        {"DISK IS, FULL YOU", kErrDiskFull},
        {"THERE IS NO PRINTER", kErrDeviceIo},
        {"DISK IS WRITE PROTECTED", kErrWriteProtected},
        {"DISK DOOR IS OPEN", kErrDiskNotReady}};
    const std::string row10 = screen.rowText(10);
    if (std::size_t at = row10.find("ERROR NUMBER IS :"); at != std::string::npos) {
      numbers.push_back(std::atoi(row10.c_str() + at + 17));
      return;
    }
    for (const auto& [text, number] : kFirstLines)
      if (row10.compare(9, std::strlen(text), text) == 0) numbers.push_back(number);
  }
  std::vector<int> numbers;
};

struct Tally {
  int sessions = 0;
  long keys = 0;
  int programEnds = 0;
  int errorsTrapped = 0;
  long pauses = 0;
  int sessionsWithFaults = 0;
  int sessionsThatChangedFiles = 0;
};

// Plays the session; the empty string when nothing went wrong.
std::string play(const Plan& plan, Tally& tally) {
  TempDir dir;
  startFolder(dir, plan.start);
  std::vector<std::optional<std::string>> before;
  for (const DataFile& file : kDataFiles) before.push_back(dir.read(file.name));

  std::string failure;
  {
    PosixFileStore store(dir.path());
    FaultyFileStore files(store);
    ScriptedKeys keys(plan.script);
    ErrorScreenWatch display;
    FakePrinter printerPort;
    if (plan.arm) plan.arm(printerPort, files);
    try {
      // Item 9 ends the program; the operator starts it again in the same folder, with the
      // keys that are left.
      for (;; ++tally.programEnds) {
        Console console(keys, display);
        Printer printer(printerPort);
        Session session(console, printer, files);
        // The short waits that let the operator read a figure are not waited for.
        session.pause = [&tally](std::chrono::milliseconds) { ++tally.pauses; };
        runMainMenu(session);
      }
    } catch (const KeysExhausted&) {
    } catch (const std::exception& e) {
      failure = std::string("an exception left the main menu: ") + e.what() + "\n";
    }
    // The error trap abandons the printer's job of every error it catches.
    tally.errorsTrapped += printerPort.abandonedJobs;
    // With nothing failing, the only error a session can meet is a missing file.
    const bool allFiles = plan.start != Start::kNoFiles && plan.start != Start::kEmptyLeague &&
                          plan.start != Start::kFullLeagueNoDay;
    if (!plan.arm)
      for (int n : display.numbers)
        if (n != kErrFileNotFound || allFiles)
          failure += "error " + std::to_string(n) + " with no fault, in a league with " +
                     (allFiles ? "all its files\n" : "files missing\n");
  }

  failure += fileProblems(dir);
  for (std::size_t i = 0; i < std::size(kDataFiles); ++i)
    if (dir.read(kDataFiles[i].name) != before[i]) {
      ++tally.sessionsThatChangedFiles;
      break;
    }
  ++tally.sessions;
  tally.keys += plan.keys;
  if (plan.arm) ++tally.sessionsWithFaults;
  return failure;
}

TEST(Monkey, RandomKeysThroughTheMenuNeverCrashHangOrDamageAFile) {
  const long only = fromEnvironment("LEAGUE_MONKEY_SESSION", -1);
  const long sessions = only >= 0 ? 1 : fromEnvironment("LEAGUE_MONKEY_SESSIONS", kSessions);
  // No bound unless one is asked for.
  const double seconds = static_cast<double>(fromEnvironment("LEAGUE_MONKEY_SECONDS", 0));

  FoldersInMemory inMemory;
  FatalSignalReport signalReport;
  HangWatch hangWatch;
  Tally tally;
  int failures = 0;
  const auto began = std::chrono::steady_clock::now();
  for (long n = 0; n < sessions; ++n) {
    const Plan plan = planOf(static_cast<int>(only >= 0 ? only : n));
    gCurrentSession = describe(plan);
    if (only >= 0) std::printf("%s", gCurrentSession.c_str());
    hangWatch.started(gCurrentSession);
    const std::string failure = play(plan, tally);
    hangWatch.ended();
    if (!failure.empty()) {
      ADD_FAILURE() << describe(plan) << failure;
      if (++failures == 5) break;
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - began;
    if (seconds > 0 && spent.count() > seconds) break;
  }
  gCurrentSession.clear();
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - began;
  std::printf(
      "monkey: %d sessions, %ld keys in %.1f s; %d with a fault armed; %d program ends; "
      "%d errors trapped; %ld pauses; %d sessions changed a file\n",
      tally.sessions, tally.keys, spent.count(), tally.sessionsWithFaults, tally.programEnds,
      tally.errorsTrapped, tally.pauses, tally.sessionsThatChangedFiles);
  RecordProperty("sessions", tally.sessions);
  if (only < 0 && seconds == 0) {
    EXPECT_EQ(tally.sessions, sessions) << "every session planned was played";
    if (sessions == kSessions) {
      EXPECT_GE(tally.keys, kFewestKeys);
    }
  }
}

}  // namespace
}  // namespace league::testing
