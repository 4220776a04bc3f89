// The crash-point matrix of the league's commits: each kind of commit (every menu function's
// save, the end of a stats-entry run, the new year, the daily report's append; the undo and
// restore commands) is run by the real main menu, or the real command line, over the real store
// and journal in a child process, and stopped at every crash point of the commit (every system
// call of the store, every file call SQLite makes for the journal, in the order they happen):
// once killed there by SIGKILL, and once with the call failing with a full disk, a read-only file
// system and an I/O error. Then the folder is recovered as the program's start-up does, and judged
// as a whole: the data files together are wholly the state before the commit or wholly the
// state after it, and the journal's history and latest state agree with them. A failure that leaves
// the state before showed its error screen; a commit that stands after a failure did not show one
// (a save shown as failed would be made twice).
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/command.h"
#include "app/commands/command_line.h"
#include "app/main_menu.h"
#include "gtest/gtest.h"
#include "league/journal/folder_recovery.h"
#include "league/journal/journal.h"
#include "league/journal/journal_file_store.h"
#include "league/posix_file_store.h"
#include "menu/master_files.h"
#include "menu/new_year.h"
#include "reports/fixture_league.h"
#include "support/child_process.h"
#include "support/crash_points.h"
#include "support/fake_printer.h"
#include "support/folders_in_memory.h"
#include "support/screen_rows.h"
#include "support/scripted_keys.h"
#include "support/sqlite_crash_vfs.h"
#include "support/temp_dir.h"
#include "support/test_session.h"

namespace league::testing {
namespace {

// Types the keys up to the commit, calls `armed` as it hands out the first key of the commit,
// types the rest; at an error screen notes row 10, presses a key and ends the program at the
// main menu with item 9.
class Operator : public KeySource {
 public:
  Operator(std::string_view before, std::string_view commit, std::function<void()> armed)
      : before_(before), commit_(commit), armed_(std::move(armed)) {}
  void watch(const Screen& screen) { screen_ = &screen; }

  int waitKey() override {
    if (!errorRow10) {
      // Error screens of two, three and four lines.
      for (int r : {12, 13, 14})
        if (screen_->text(r, 10, 25) == "PRESS ANY KEY TO CONTINUE") {
          errorRow10 = trimmedRow(*screen_, 10);
          ending_ = ScriptedKeys(" ");
          return ending_.waitKey();
        }
      if (!before_.empty()) return before_.waitKey();
      if (!isArmed_) {
        isArmed_ = true;
        armed_();
      }
      return commit_.waitKey();
    }
    if (!menuAfterError) {
      menuAfterError = trimmedRow(*screen_, 2) == "          MAIN MENU";
      if (!menuAfterError) throw KeysExhausted();
      ending_ = ScriptedKeys("9\r");
    }
    return ending_.waitKey();
  }
  std::optional<int> pollKey() override { return std::nullopt; }

  std::optional<std::string> errorRow10;
  bool menuAfterError = false;

 private:
  const Screen* screen_ = nullptr;
  ScriptedKeys before_;
  ScriptedKeys commit_;
  std::function<void()> armed_;
  bool isArmed_ = false;
  ScriptedKeys ending_;
};

struct CommitKind {
  const char* name;
  // The commit's name in the history (a stats run's is followed by its date).
  const char* what;
  // A menu function's: from the main menu up to the key that makes the commit, and from that
  // key to the end of the program.
  const char* before = "";
  const char* commit = "";
  // A command's: its words after -C DIR. The league has a commit of an owner entry on top of
  // the league as first found (commit 1) for it to undo or restore.
  std::vector<const char*> command = {};
  // The fewest crash points its commit has, of the store and of the journal together; a
  // commit with fewer has stopped doing part of its work, or the matrix has stopped trying it.
  long fewestPoints = 0;
};

const CommitKind kKinds[] = {
    {"OwnerEntry", "owner entry", "2\rNEW OWNER\r555-9999\rNEW TEAM\r", "N\r9\r", {}, 85},
    {"PlayerEntry", "player entry", "3\r1\rR\rNEW PLAYER\r5\r", "N\r9\r", {}, 85},
    {"OwnerUpdate", "owner update", "4\r1\r1\rNEW NAME\r", "4\r9\r", {}, 85},
    {"PlayerUpdate", "player update", "5\r\r5\r", "N\r9\r", {}, 85},
    {"StatsEntryRun",
     "stats JUNE 15",
     "6\rJUNE 15\r\r1\r2\r3\r4\rN\rY\r\r4\r1\r2\r1\r0\r",
     "N\r9\r",
     {},
     95},
    {"NewYear", "new year", "1\r", "Y\r 9\r", {}, 125},
    {"DailyReport", "daily report", "7\r", "7\r9\r", {}, 95},
    {"Undo", "undo 2", "", "", {"undo"}, 125},
    {"Restore", "restore 1", "", "", {"restore", "1"}, 125},
    {"TeamsToday", "teams today", "", "", {"teams", "--today"}, 95},
};

enum class Stop { kKill, kDiskFull, kReadOnly, kIoError };
const Stop kStops[] = {Stop::kKill, Stop::kDiskFull, Stop::kReadOnly, Stop::kIoError};

const char* stopName(Stop s) {
  switch (s) {
    case Stop::kKill:
      return "Killed";
    case Stop::kDiskFull:
      return "DiskFull";
    case Stop::kReadOnly:
      return "ReadOnly";
    case Stop::kIoError:
      return "IoError";
  }
  return "";
}

int errnoOf(Stop s) {
  switch (s) {
    case Stop::kDiskFull:
      return ENOSPC;
    case Stop::kReadOnly:
      return EROFS;
    default:
      return EIO;
  }
}

struct MatrixCase {
  const CommitKind* kind;
  Stop stop;
};

void PrintTo(const MatrixCase& c, std::ostream* os) {
  *os << c.kind->name << " / " << stopName(c.stop);
}

std::vector<MatrixCase> matrixCases() {
  std::vector<MatrixCase> cases;
  for (const CommitKind& kind : kKinds)
    for (Stop stop : kStops) cases.push_back({&kind, stop});
  return cases;
}

// The fewest of a commit's crash points that are the journal's own (SQLite's file calls).
constexpr long kFewestJournalPoints = 30;

using Files = std::map<std::string, std::optional<std::string>>;

std::string show(const std::optional<std::string>& bytes) {
  return bytes ? "\"" + *bytes + "\"" : "(none)";
}

// The folders in memory are made the base so that they take effect before the fixture's own
// folders are made.
class CommitCrashMatrix : public ::testing::TestWithParam<MatrixCase>, private FoldersInMemory {
 protected:
  void SetUp() override {
    // The fixture league, its roster as the player entry writes it (so that the update's own
    // layout differs), and a day of statistics.
    const FixtureLeague league = fixtureLeague();
    league.write(dir);
    dir.write("TMPLAYER", playerFileBytes(league.players, league.playerCount, Split::kEntry));
    dir.write("TMSTATS.TMP", fixtureStatsFile());
    dir.write("DAILYTOT.TMP", fixtureDailyTotalsFile());
    // The program's first start records the league as it found it.
    startUp();
    if (!GetParam().kind->command.empty()) {
      std::string owners = *dir.read("OWNERMAS");
      owners.insert(0, "9,\"NEW OWNER\",\"555-9999\",\"NEW TEAM\",0\r\n");
      ASSERT_EQ(
          commitChanges(dir.path(), CommitName::menuItem("owner entry"), {{"OWNERMAS", owners}}),
          2);
    }
    baseFolder = snapshot(dir.path());
    before = dataFiles();
    baseHistory = history();
    ASSERT_FALSE(baseHistory.empty());
  }

  // The program's start-up: the temporaries of a killed save removed, the journal's commit
  // rolled forward, outside changes recorded.
  void startUp() {
    PosixFileStore store(dir.path());
    store.removeStaleTemporaries(rewrittenFiles());
    std::unique_ptr<JournalFileStore> journal = startJournal(dir.path(), store);
    ASSERT_TRUE(journal) << "no journal in a folder that can be written";
  }

  static std::map<std::string, std::string> snapshot(const std::string& folder) {
    std::map<std::string, std::string> all;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      all[entry.path().filename().string()] = bytes.str();
    }
    return all;
  }

  // Puts the folder back byte for byte as it was before the commit, journal included.
  void restoreFolder() {
    for (const std::string& name : dir.listing()) std::filesystem::remove(dir.file(name));
    for (const auto& [name, bytes] : baseFolder) dir.write(name, bytes);
  }

  Files dataFiles() const {
    Files files;
    for (const std::string& name : journalledFileNames()) files[name] = dir.read(name);
    return files;
  }

  std::vector<CommitInfo> history() const {
    std::unique_ptr<Journal> journal = Journal::openForReading(dir.path());
    if (!journal) return {};
    return journal->history();
  }

  Files journalState() const {
    Files files;
    std::unique_ptr<Journal> journal = Journal::openForReading(dir.path());
    if (!journal) return files;
    const FolderState state = journal->latestState();
    for (const std::string& name : journalledFileNames()) {
      auto found = state.find(name);
      files[name] = found == state.end() ? std::nullopt : found->second;
    }
    return files;
  }

  // Runs the program in a child from the main menu through the commit, `arm` called at the
  // commit's first key. The error screen's row 10, if one was shown, goes to `errorFile`.
  ChildEnd runProgram(const std::function<void()>& arm) {
    const std::string errorFile = results.file("error");
    std::filesystem::remove(errorFile);
    std::filesystem::remove(results.file("points"));
    if (!GetParam().kind->command.empty()) return runCommand(arm);
    return runInChild(
        [&] {
          CountedSystemCalls counted;
          registerCrashPointVfs();
          PosixFileStore store(dir.path());
          store.removeStaleTemporaries(rewrittenFiles());
          std::unique_ptr<JournalFileStore> journal = startJournal(dir.path(), store);
          ASSERT_TRUE(journal);
          TestSession<Operator> test(*journal, GetParam().kind->before, GetParam().kind->commit,
                                     arm);
          Operator& keys = test.keys;
          Console& console = test.console;
          Session& session = test.session;
          keys.watch(console.screen());
          session.keepCommitsIn(*journal, *journal);
          session.pause = [](std::chrono::milliseconds) {};
          try {
            runMainMenu(session);
          } catch (const KeysExhausted&) {
            std::string screen;
            for (int r = 1; r <= kRows; ++r) screen += trimmedRow(console.screen(), r) + "\n";
            ADD_FAILURE() << "the dialogue did not end at the main menu:\n" << screen;
          }
          journal->finishSession();
          if (keys.errorRow10) results.write("error", *keys.errorRow10);
          std::string names;
          for (const std::string& name : crashPoints::names()) names += name + "\n";
          results.write("points", names);
        },
        {.timeLimitSeconds = 60});
  }

  // The command, as `league -C DIR ...` runs it; a status other than 0 is its error.
  ChildEnd runCommand(const std::function<void()>& arm) {
    return runInChild(
        [&] {
          CountedSystemCalls counted;
          registerCrashPointVfs();
          std::vector<std::string> words = {"-C", dir.path()};
          for (const char* word : GetParam().kind->command) words.push_back(word);
          std::ostringstream out, err;
          arm();
          const int status = runCommandLine(words, commandTable(), nullptr, out, err);
          if (status != 0)
            results.write("error", "status " + std::to_string(status) + ": " + err.str());
          std::string names;
          for (const std::string& name : crashPoints::names()) names += name + "\n";
          results.write("points", names);
        },
        {.timeLimitSeconds = 60});
  }

  std::optional<std::string> errorShown() const { return results.read("error"); }

  // The names of the points of the last run that recorded them.
  std::vector<std::string> pointNames() const {
    std::vector<std::string> names;
    std::istringstream in(results.read("points").value_or(""));
    for (std::string line; std::getline(in, line);) names.push_back(line);
    return names;
  }

  // The folder after a start-up: wholly before or wholly after, the journal agreeing.
  // Returns true for the state after.
  bool judge(const std::string& label) {
    startUp();
    const Files now = dataFiles();
    const bool isBefore = now == before;
    const bool isAfter = now == after;
    if (!isBefore && !isAfter) {
      std::string diff;
      for (const std::string& name : journalledFileNames())
        if (now.at(name) != before.at(name) && now.at(name) != after.at(name))
          diff += "\n" + name + " is " + show(now.at(name));
        else
          diff += "\n" + name + (now.at(name) == before.at(name) ? " as before" : " as after");
      ADD_FAILURE() << label << ": the data files are neither the state before nor after:" << diff;
      return false;
    }
    const std::vector<CommitInfo> commits = history();
    std::string added;
    for (std::size_t i = baseHistory.size(); i < commits.size(); ++i)
      added += " \"" + commits[i].what + "\"";
    EXPECT_EQ(journalState(), now) << label << ": the journal's latest state is not the folder's";
    if (isBefore && !isAfter) {
      EXPECT_EQ(commits.size(), baseHistory.size())
          << label << ": the folder is as before, but the history gained" << added;
    } else {
      EXPECT_EQ(commits.size(), baseHistory.size() + 1) << label << ": the history gained" << added;
      if (!commits.empty()) {
        EXPECT_EQ(commits.back().what, GetParam().kind->what) << label;
      }
    }
    for (const std::string& name : dir.listing())
      EXPECT_FALSE(name.ends_with(".tmp")) << label << ": " << name << " left after a start";
    return isAfter;
  }

  TempDir dir;
  TempDir results;
  std::map<std::string, std::string> baseFolder;
  Files before;
  Files after;
  std::vector<CommitInfo> baseHistory;
};

TEST_P(CommitCrashMatrix, EveryPointLeavesTheWholeStateBeforeOrAfter) {
  const MatrixCase& c = GetParam();
  // The clean run: the state after, and the crash points of the commit.
  ChildEnd clean = runProgram([] {
    crashPoints::reset();
    crashPoints::record(true);
  });
  ASSERT_TRUE(clean.passed()) << clean.describe();
  ASSERT_FALSE(errorShown()) << "the clean run showed an error: " << *errorShown();
  after = dataFiles();
  ASSERT_NE(after, before) << "the commit changed nothing";
  const std::vector<CommitInfo> cleanHistory = history();
  ASSERT_EQ(cleanHistory.size(), baseHistory.size() + 1);
  ASSERT_EQ(cleanHistory.back().what, c.kind->what);
  const std::vector<std::string> names = pointNames();
  const long points = static_cast<long>(names.size());
  long journalPoints = 0;
  for (const std::string& name : names) journalPoints += name.starts_with("sqlite ");
  restoreFolder();

  int leftBefore = 0, leftAfter = 0;
  for (long n = 1; n <= points && !HasFatalFailure(); ++n) {
    const std::string label = std::string(stopName(c.stop)) + " at point " + std::to_string(n) +
                              " of " + std::to_string(points) + " (" + names[n - 1] + ")";
    ChildEnd end;
    if (c.stop == Stop::kKill) {
      end = runProgram([n] {
        crashPoints::reset();
        crashPoints::killAt(n);
      });
      EXPECT_TRUE(end.killedBy(SIGKILL)) << label << ": " << end.describe();
    } else {
      const int err = errnoOf(c.stop);
      end = runProgram([n, err] {
        crashPoints::reset();
        crashPoints::failAt(n, err);
      });
      EXPECT_TRUE(end.passed()) << label << ": " << end.describe();
    }
    const std::optional<std::string> error = errorShown();
    const bool isAfter = judge(label);
    if (c.stop != Stop::kKill) {
      if (isAfter) {
        EXPECT_FALSE(error) << label << ": the commit stands, yet the screen said " << *error;
      } else {
        EXPECT_TRUE(error) << label << ": nothing was saved, and no error was shown";
      }
    }
    (isAfter ? leftAfter : leftBefore) += 1;
    restoreFolder();
  }
  std::printf("%s: %ld crash points (%ld of the journal), %d left the state before, %d after\n",
              ::testing::UnitTest::GetInstance()->current_test_info()->name(), points,
              journalPoints, leftBefore, leftAfter);
  RecordProperty("points", static_cast<int>(points));
  RecordProperty("journalPoints", static_cast<int>(journalPoints));
  EXPECT_GE(points, c.kind->fewestPoints);
  EXPECT_GE(journalPoints, kFewestJournalPoints);
  EXPECT_GT(points - journalPoints, 0);
  if (c.stop == Stop::kKill) {
    // Stopped before the commit point, the state before; after it, the state after.
    EXPECT_GT(leftBefore, 0);
    EXPECT_GT(leftAfter, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Commits, CommitCrashMatrix, ::testing::ValuesIn(matrixCases()),
                         [](const ::testing::TestParamInfo<MatrixCase>& info) {
                           return std::string(info.param.kind->name) + "_" +
                                  stopName(info.param.stop);
                         });

}  // namespace
}  // namespace league::testing
