// The file-fault matrix: every menu function that writes, worked through the real main menu
// and the journal as the program runs them, with each of its file operations failing in turn.
// Whatever fails and wherever, the operator sees the error's own screen, then the main menu; every
// file is either exactly as it was or exactly as the complete function leaves it; no temporary file
// is left; and the function run again once the fault is gone does exactly what it does on a healthy
// disk.
//
// A function is run clean first, to learn its I/O calls, the sizes of its writes and the
// files it leaves. Then, for every call N, call N fails with disk full (61), write-protected
// (70) and not ready (71); the disk fills up at the edges of every write and half-way through
// it; and the disk is write-protected or not ready from the start.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "league/forwarding_file_store.h"
#include "league/journal/journal_file_store.h"
#include "league/posix_file_store.h"
#include "menu/new_year.h"
#include "reports/fixture_league.h"
#include "support/fake_printer.h"
#include "support/faulty_file_store.h"
#include "support/screen_rows.h"
#include "support/scripted_keys.h"
#include "support/temp_dir.h"
#include "support/test_session.h"

namespace league::testing {
namespace {

// ---------------------------------------------------------------------------------------------
// The operator: types the function's script; when an error screen appears, presses a key,
// looks for the main menu and, finding it, ends the program there with item 9.

constexpr int kErrorKeyRow = 14;
const std::string kPressAnyKey = "PRESS ANY KEY TO CONTINUE";

std::string screenDump(const Screen& screen) {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    std::string s = trimmedRow(screen, r);
    if (!s.empty()) out += std::to_string(r) + ": " + s + "\n";
  }
  return out;
}

class Operator : public KeySource {
 public:
  void watch(const Screen& screen) { screen_ = &screen; }

  void start(std::string_view script) {
    script_ = ScriptedKeys(script);
    ending_ = ScriptedKeys();
    stage_ = Stage::kScript;
    errorRow10_.reset();
    menuAfterError_ = false;
    screenAfterError_.clear();
  }

  int waitKey() override {
    switch (stage_) {
      case Stage::kScript:
        if (errorScreenShown()) {
          errorRow10_ = trimmedRow(*screen_, 10);
          stage_ = Stage::kAfterError;
          return ' ';
        }
        return script_.waitKey();
      case Stage::kAfterError:
        screenAfterError_ = screenDump(*screen_);
        menuAfterError_ = trimmedRow(*screen_, 2) == "          MAIN MENU" &&
                          trimmedRow(*screen_, 14) == "         ENTER SELECTION NUMBER:";
        // Anything but the main menu after the error screen: stop the run here.
        if (!menuAfterError_) throw KeysExhausted();
        stage_ = Stage::kEnding;
        ending_ = ScriptedKeys("9\r");
        return ending_.waitKey();
      case Stage::kEnding:
        return ending_.waitKey();
    }
    return 0;
  }
  std::optional<int> pollKey() override {
    if (stage_ != Stage::kScript) return std::nullopt;
    return script_.pollKey();
  }

  // Row 10 of the error screen, when one was shown.
  const std::optional<std::string>& errorRow10() const { return errorRow10_; }
  bool menuAfterError() const { return menuAfterError_; }
  const std::string& screenAfterError() const { return screenAfterError_; }

 private:
  enum class Stage { kScript, kAfterError, kEnding };

  bool errorScreenShown() const {
    return screen_->text(kErrorKeyRow, 10, static_cast<int>(kPressAnyKey.size())) == kPressAnyKey;
  }

  const Screen* screen_ = nullptr;
  ScriptedKeys script_;
  ScriptedKeys ending_;
  Stage stage_ = Stage::kScript;
  std::optional<std::string> errorRow10_;
  bool menuAfterError_ = false;
  std::string screenAfterError_;
};

// ---------------------------------------------------------------------------------------------
// A store between the disk and the fault injector that notes the size of every write that
// reaches the disk, so the matrix knows where the writes of a clean run begin and end.

class WriteLog : public ForwardingFileStore {
 public:
  using ForwardingFileStore::ForwardingFileStore;

  std::unique_ptr<FileWriter> rewrite(const std::string& name) override {
    return std::make_unique<Writer>(*this, ForwardingFileStore::rewrite(name));
  }
  std::unique_ptr<FileWriter> rewriteLike(const std::string& name,
                                          const std::string& model) override {
    return std::make_unique<Writer>(*this, ForwardingFileStore::rewriteLike(name, model));
  }
  std::unique_ptr<FileWriter> append(const std::string& name) override {
    return std::make_unique<Writer>(*this, ForwardingFileStore::append(name));
  }

  std::vector<std::size_t> writes;

 private:
  class Writer : public ForwardingFileWriter {
   public:
    Writer(WriteLog& log, std::unique_ptr<FileWriter> inner)
        : ForwardingFileWriter(std::move(inner)), log_(log) {}
    void write(std::string_view bytes) override {
      ForwardingFileWriter::write(bytes);
      log_.writes.push_back(bytes.size());
    }

   private:
    WriteLog& log_;
  };
};

// ---------------------------------------------------------------------------------------------
// The functions and the faults.

using Files = std::map<std::string, std::string>;

struct WritingFunction {
  const char* name;
  // Keys from the main menu through the function and back to the menu, then item 9.
  const char* script;
  // The fewest fault points of its clean run that the matrix must try: its file calls, and
  // the places where a filling disk stops one of its writes. Fewer would mean the matrix no
  // longer reaches all of the function's saving.
  std::size_t fewestCalls;
  std::size_t fewestFillPoints;
  // A file the function appends to entry by entry, where every whole entry (two lines) that
  // reached the disk stays there: any such prefix of its final bytes is a state it may leave.
  const char* entryFile = nullptr;
};

const WritingFunction kFunctions[] = {
    {"NewYear", "1\rY\r 9\r", 18, 16},
    {"OwnerEntry", "2\rNEW OWNER\r555-9999\rNEW TEAM\rN\r9\r", 4, 4},
    {"PlayerEntry", "3\r1\rR\rNEW PLAYER\r5\rN\r9\r", 4, 4},
    // Owner 1's name changed, then the end of the change menu.
    {"OwnerUpdate", "4\r1\r1\rNEW NAME\r4\r9\r", 4, 4},
    // Record 1 shown, no change, no more records: the roster sorted and written.
    {"PlayerUpdate", "5\r\r5\rN\r9\r", 5, 4},
    {"PlayerUpdateLeftAtOnce", "5\rX\r9\r", 5, 4},
    // The date, a pitching staff's entry with one pitcher, then a batter's, and the end.
    {"StatsEntryRun", "6\rJUNE 15\r\r1\r2\r3\r4\rN\rY\r\r4\r1\r2\r1\r0\rN\r9\r", 20, 20,
     "TMSTATS.TMP"},
    {"DailyReport", "7\r7\r9\r", 5, 4},
};

enum class Fault {
  kCallDiskFull,
  kCallWriteProtected,
  kCallNotReady,
  kDiskFills,
  kWriteProtected,
  kNotReady
};

struct MatrixCase {
  const WritingFunction* function;
  Fault fault;
};

const char* faultName(Fault f) {
  switch (f) {
    case Fault::kCallDiskFull:
      return "EachCallDiskFull";
    case Fault::kCallWriteProtected:
      return "EachCallWriteProtected";
    case Fault::kCallNotReady:
      return "EachCallNotReady";
    case Fault::kDiskFills:
      return "DiskFillsDuringEachWrite";
    case Fault::kWriteProtected:
      return "WriteProtectedDisk";
    case Fault::kNotReady:
      return "DiskNotReady";
  }
  return "";
}

void PrintTo(const MatrixCase& c, std::ostream* os) {
  *os << c.function->name << " / " << faultName(c.fault);
}

std::vector<MatrixCase> matrixCases() {
  std::vector<MatrixCase> cases;
  for (const WritingFunction& f : kFunctions)
    for (Fault fault : {Fault::kCallDiskFull, Fault::kCallWriteProtected, Fault::kCallNotReady,
                        Fault::kDiskFills, Fault::kWriteProtected, Fault::kNotReady})
      cases.push_back({&f, fault});
  return cases;
}

// Row 10 of the error trap's screen for each of the disk errors.
std::string errorRow10(int number) {
  switch (number) {
    case kErrDiskFull:
      return "         DISK IS, FULL YOU";
    case kErrWriteProtected:
      return "         DISK IS WRITE PROTECTED";
    case kErrDiskNotReady:
      return "         DISK DOOR IS OPEN";
  }
  return "?";
}

// One injected fault: what it is called in a failure message and the error it must show.
struct Injection {
  std::string label;
  int error;
  std::function<void(FaultyFileStore&)> apply;
};

// ---------------------------------------------------------------------------------------------

class FileFaultMatrix : public ::testing::TestWithParam<MatrixCase> {
 protected:
  void SetUp() override {
    keys.watch(console.screen());
    session.keepCommitsIn(journal, journal);
    writeLeague();
    before = snapshot();
  }

  // The fixture league, its roster as the player entry writes it (so that the update's own
  // layout differs), a day of statistics, and the copies an earlier new year kept.
  void writeLeague() {
    const FixtureLeague league = fixtureLeague();
    league.write(dir);
    dir.write("TMPLAYER", playerFileBytes(league.players, league.playerCount, Split::kEntry));
    dir.write("TMSTATS.TMP", fixtureStatsFile());
    dir.write("DAILYTOT.TMP", fixtureDailyTotalsFile());
    dir.write("OWNERMAS.BAK",
              "2,\"OLDER\",\"\",\"OLD TEAM\",7\r\n" + std::string(kOwnerTerminatorLine));
    dir.write("TMPLAYER.BAK", std::string(kPlayerTerminatorLine));
  }

  // The journal is judged by the files it puts in place, not by its own bytes.
  static bool isJournal(const std::string& name) { return name.starts_with(kJournalName); }

  Files snapshot() const {
    Files files;
    for (const std::string& name : dir.listing())
      if (!isJournal(name)) files[name] = *dir.read(name);
    return files;
  }

  void restore(const Files& files) {
    for (const std::string& name : dir.listing()) std::filesystem::remove(dir.file(name));
    for (const auto& [name, bytes] : files) dir.write(name, bytes);
  }

  // Runs the script through the main menu; false, after a failure, if it did not end at item 9.
  bool runScript(const std::string& label) {
    keys.start(GetParam().function->script);
    printerPort.bytes.clear();
    try {
      runMainMenu(session);
      return true;
    } catch (const KeysExhausted&) {
      ADD_FAILURE() << label << ": the dialogue did not end as expected\n"
                    << (keys.screenAfterError().empty() ? screenDump(console.screen())
                                                        : keys.screenAfterError());
      session.channels.closeAll();
      return false;
    }
  }

  // The states a file may be left in after a failure.
  bool acceptable(const std::string& name, const std::optional<std::string>& now) const {
    auto was = before.find(name);
    auto done = after.find(name);
    std::optional<std::string> old, complete;
    if (was != before.end()) old = was->second;
    if (done != after.end()) complete = done->second;
    if (now == old || now == complete) return true;
    const char* entryFile = GetParam().function->entryFile;
    if (entryFile && name == entryFile && now && complete &&
        complete->compare(0, now->size(), *now) == 0) {
      // Whole entries only: the prefix ends a line, after an even number of lines.
      std::size_t lines = 0;
      for (std::size_t at = 0; (at = now->find("\r\n", at)) != std::string::npos; at += 2) ++lines;
      return lines % 2 == 0 && (now->empty() || now->ends_with("\r\n"));
    }
    return false;
  }

  void expectKeptOrComplete(const std::string& label) {
    std::set<std::string> names;
    for (const auto& [name, bytes] : before) names.insert(name);
    for (const auto& [name, bytes] : after) names.insert(name);
    for (const std::string& name : dir.listing()) {
      EXPECT_FALSE(name.ends_with(".tmp")) << label << ": left " << name;
      if (!isJournal(name)) names.insert(name);
    }
    for (const std::string& name : names) {
      std::optional<std::string> now = dir.read(name);
      EXPECT_TRUE(acceptable(name, now))
          << label << ": " << name << " is neither as it was nor as the function leaves it:\n"
          << (now ? *now : std::string("(missing)"));
    }
  }

  void runClean() {
    const int callsBefore = files.calls();
    log.writes.clear();
    ASSERT_TRUE(runScript("clean run"));
    ASSERT_FALSE(keys.errorRow10()) << "the clean run met an error\n"
                                    << screenDump(console.screen());
    cleanCalls = files.calls() - callsBefore;
    cleanWrites = log.writes;
    after = snapshot();
    ASSERT_NE(after, before) << "the function wrote nothing";
  }

  // One fault from the league as it was: the error's screen, then the main menu; every file
  // kept or complete; and, once the fault is gone, a clean run does exactly what it does.
  void tryFault(const Injection& injection) {
    restore(before);
    files.clearFaults();
    injection.apply(files);
    if (!runScript(injection.label)) return;
    ASSERT_TRUE(keys.errorRow10()) << injection.label << ": no error screen (reported as success)";
    EXPECT_EQ(*keys.errorRow10(), errorRow10(injection.error)) << injection.label;
    EXPECT_TRUE(keys.menuAfterError()) << injection.label;
    expectKeptOrComplete(injection.label);

    restore(before);
    files.clearFaults();
    if (!runScript(injection.label + ", run again")) return;
    EXPECT_FALSE(keys.errorRow10()) << injection.label << ", run again";
    EXPECT_EQ(snapshot(), after) << injection.label << ", run again";
  }

  std::vector<Injection> injections() const {
    const std::string name = GetParam().function->name;
    std::vector<Injection> result;
    auto eachCall = [&](int error) {
      for (int n = 1; n <= cleanCalls; ++n)
        result.push_back({name + ": call " + std::to_string(n) + " of " +
                              std::to_string(cleanCalls) + " fails with " + std::to_string(error),
                          error, [n, error](FaultyFileStore& f) { f.failCall(n, error); }});
    };
    switch (GetParam().fault) {
      case Fault::kCallDiskFull:
        eachCall(kErrDiskFull);
        break;
      case Fault::kCallWriteProtected:
        eachCall(kErrWriteProtected);
        break;
      case Fault::kCallNotReady:
        eachCall(kErrDiskNotReady);
        break;
      case Fault::kDiskFills: {
        // Room for nothing of a write, for one byte of it, for half of it, for all but its
        // last byte.
        std::set<std::size_t> limits;
        std::size_t start = 0;
        for (std::size_t size : cleanWrites) {
          if (size > 0) limits.insert({start, start + 1, start + size / 2, start + size - 1});
          start += size;
        }
        for (std::size_t limit : limits)
          if (limit < start)
            result.push_back({name + ": the disk is full after " + std::to_string(limit) + " of " +
                                  std::to_string(start) + " bytes",
                              kErrDiskFull,
                              [limit](FaultyFileStore& f) { f.failWritesAfter(limit); }});
        break;
      }
      case Fault::kWriteProtected:
        result.push_back({name + ": write-protected disk", kErrWriteProtected,
                          [](FaultyFileStore& f) { f.setWriteProtected(true); }});
        break;
      case Fault::kNotReady:
        result.push_back({name + ": disk not ready", kErrDiskNotReady,
                          [](FaultyFileStore& f) { f.setNotReady(true); }});
        break;
    }
    return result;
  }

  TempDir dir;
  PosixFileStore store{dir.path()};
  // The program's own store: each function's saves one commit of the journal, recorded when
  // the function returns; the faults fall on the function's own file operations above it.
  JournalFileStore journal{store, dir.path()};
  WriteLog log{journal};
  FaultyFileStore files{log};
  TestSession<Operator> test{files};
  Operator& keys = test.keys;
  Console& console = test.console;
  FakePrinter& printerPort = test.printerPort;
  Session& session = test.session;

  Files before;
  Files after;
  int cleanCalls = 0;
  std::vector<std::size_t> cleanWrites;
};

TEST_P(FileFaultMatrix, ShowsTheErrorAndKeepsEveryFileWholeOrComplete) {
  runClean();
  if (HasFatalFailure()) return;
  const std::vector<Injection> all = injections();
  const WritingFunction& function = *GetParam().function;
  switch (GetParam().fault) {
    case Fault::kCallDiskFull:
    case Fault::kCallWriteProtected:
    case Fault::kCallNotReady:
      EXPECT_GE(all.size(), function.fewestCalls) << "the clean run made fewer file calls";
      break;
    case Fault::kDiskFills:
      EXPECT_GE(all.size(), function.fewestFillPoints) << "the clean run wrote less";
      break;
    case Fault::kWriteProtected:
    case Fault::kNotReady:
      break;
  }
  ASSERT_FALSE(all.empty());
  for (const Injection& injection : all) tryFault(injection);
  RecordProperty("fault_points", static_cast<int>(all.size()));
}

INSTANTIATE_TEST_SUITE_P(WritingFunctions, FileFaultMatrix, ::testing::ValuesIn(matrixCases()),
                         [](const ::testing::TestParamInfo<MatrixCase>& info) {
                           return std::string(info.param.function->name) + "_" +
                                  faultName(info.param.fault);
                         });

}  // namespace
}  // namespace league::testing
