// The console program over the journal, through the real main menu on real files: each menu
// function's saves are one commit with its name; a save that fails before its commit point
// changes nothing; one recorded but not put in place is not reported as failed and is put in
// place later; and a stats-entry run the program could not finish is put back by the next
// start-up and can be continued there, to exactly the files of a run never interrupted.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>

#include "app/main_menu.h"
#include "league/forwarding_file_store.h"
#include "league/journal/folder_recovery.h"
#include "league/journal/journal.h"
#include "league/journal/journal_file_store.h"
#include "league/posix_file_store.h"
#include "league/system_calls.h"
#include "reports/fixture_league.h"
#include "stats/per_day_files.h"
#include "support/child_process.h"
#include "support/fake_printer.h"
#include "support/scripted_keys.h"
#include "support/temp_dir.h"
#include "support/test_session.h"

namespace league::testing {
namespace {

using Files = std::map<std::string, std::optional<std::string>>;

// A store whose unsynced rewrites (the journal's apply) fail while asked to.
class FailingApply : public ForwardingFileStore {
 public:
  using ForwardingFileStore::ForwardingFileStore;
  std::unique_ptr<FileWriter> rewriteUnsynced(const std::string& name) override {
    if (failing) throw LeagueError(kErrDiskFull, "injected: disk full");
    return ForwardingFileStore::rewriteUnsynced(name);
  }
  bool failing = false;
};

// One start of the program in the folder: the start-up, then the main menu on a key script.
struct Start {
  explicit Start(FileStore& store, const std::string& folder)
      : journal(startJournal(folder, store)), test(*journal) {
    session.keepCommitsIn(*journal, *journal);
    session.pause = [](std::chrono::milliseconds) {};
  }
  // True when the script ended the program with item 9; false when the keys ran out first,
  // which leaves everything as a killed program would.
  bool play(std::string_view script) {
    keys.type(script);
    try {
      runMainMenu(session);
      journal->finishSession();
      return true;
    } catch (const KeysExhausted&) {
      return false;
    }
  }
  std::string row(int r) const {
    std::string s = console.screen().rowText(r);
    return s.erase(s.find_last_not_of(' ') + 1);
  }

  std::unique_ptr<JournalFileStore> journal;
  TestSession<> test;
  ScriptedKeys& keys = test.keys;
  Console& console = test.console;
  Session& session = test.session;
};

class JournalledProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    fixtureLeague().write(dir);
    dir.write("TMSTATS.TMP", fixtureStatsFile());
    dir.write("DAILYTOT.TMP", fixtureDailyTotalsFile());
  }
  Files dataFiles() const {
    Files files;
    for (const std::string& name : journalledFileNames()) files[name] = dir.read(name);
    return files;
  }
  std::vector<std::string> whats() {
    std::vector<std::string> w;
    for (const CommitInfo& c : Journal::openForReading(dir.path())->history()) w.push_back(c.what);
    return w;
  }

  TempDir dir;
  PosixFileStore disk{dir.path()};
};

// The date, the pitching staff of player 1 with one pitcher, then the batter of player 2.
constexpr std::string_view kDate = "6\rJUNE 15\r";
constexpr std::string_view kPitcherEntry = "\r1\r2\r3\r4\rN\r";
constexpr std::string_view kBatterEntry = "\r4\r1\r2\r1\r0\r";

TEST_F(JournalledProgram, EachMenuFunctionsSavesAreOneCommitWithItsName) {
  struct Case {
    const char* keys;
    const char* what;
  };
  const std::vector<Case> cases = {
      {"2\rNEW OWNER\r555-9999\rNEW TEAM\rN\r", "owner entry"},
      {"3\r1\rR\rNEW PLAYER\r5\rN\r", "player entry"},
      {"4\r1\r1\rNEW NAME\r4\r", "owner update"},
      {"5\r\r5\rN\r", "player update"},
      {"6\rJUNE 15\r\r1\r2\r3\r4\rN\rN\r", "stats JUNE 15"},
      {"7\r7\r", "daily report"},
      {"8\r ", nullptr},  // the telephone list writes nothing
      {"1\rY\r ", "new year"},
  };
  std::vector<std::string> expected = {"changed outside the program"};
  Start start(disk, dir.path());
  for (const Case& c : cases) {
    Files before = dataFiles();
    start.keys.type(c.keys);
    if (c.what) expected.push_back(c.what);
    ASSERT_TRUE(start.play("9\r")) << c.keys;
    EXPECT_EQ(whats(), expected) << c.keys;
    // The latest commit holds exactly the folder as it now is.
    const FolderState latest = Journal::openForReading(dir.path())->latestState();
    for (const auto& [name, bytes] : dataFiles()) EXPECT_EQ(latest.at(name), bytes) << name;
  }
  // The new year over a league with owners starts the second season.
  const std::vector<CommitInfo> h = Journal::openForReading(dir.path())->history();
  EXPECT_TRUE(h.front().seasonStart);
  EXPECT_TRUE(h.back().seasonStart);
  EXPECT_FALSE(h[1].seasonStart);
}

TEST_F(JournalledProgram, ASaveThatCannotBeRecordedShowsItsErrorAndChangesNothing) {
  Start start(disk, dir.path());
  const Files before = dataFiles();
  // Something that is not a journal in the journal's place.
  for (const char* suffix : {"", "-wal", "-shm"})
    std::filesystem::remove(dir.file(std::string(kJournalName) + suffix));
  ASSERT_EQ(::mkdir(dir.file(kJournalName).c_str(), 0755), 0);
  start.keys.type(std::string(kDate) + std::string(kPitcherEntry) + "N\r");
  start.keys.type(" ");  // the error screen's key
  ASSERT_TRUE(start.play("9\r"));
  EXPECT_EQ(dataFiles(), before) << "TMSTATS.TMP put back, nothing else touched";
}

TEST_F(JournalledProgram, ASaveRecordedButNotYetInPlaceIsNotReportedAsFailed) {
  FailingApply store(disk);
  Start start(store, dir.path());
  const Files before = dataFiles();
  store.failing = true;
  start.keys.type("4\r1\r1\rNEW NAME\r4\r");
  // No error screen: it would have taken the 9 as its key.
  ASSERT_TRUE(start.play("9\r"));
  EXPECT_EQ(whats().back(), "owner update");
  // The folder is behind; the program reads the recorded bytes meanwhile.
  EXPECT_EQ(dataFiles(), before);
  const std::string recorded = *Journal::openForReading(dir.path())->latestState().at("OWNERMAS");
  EXPECT_NE(recorded.find("NEW NAME"), std::string::npos);
  EXPECT_EQ(start.journal->readAll("OWNERMAS"), recorded);
  // The next start-up puts it in place.
  store.failing = false;
  Start again(disk, dir.path());
  EXPECT_EQ(dir.read("OWNERMAS"), recorded);
  EXPECT_FALSE(Journal::openForReading(dir.path())->unapplied());
}

TEST_F(JournalledProgram, UntilTheFilesAreSyncedTheJournalKnowsTheyMayBeBehind) {
  // A save puts its files in place without syncing them; the journal marks the commit as
  // not known to be on disk until the end of the program has synced them.
  {
    Start start(disk, dir.path());
    EXPECT_FALSE(start.play("4\r1\r1\rNEW NAME\r4\r"));  // stopped at the menu, as if killed
    EXPECT_TRUE(Journal::openForReading(dir.path())->unapplied());
  }
  {
    // The next start writes again whatever differs, syncs the rest, and marks it done.
    dir.write("OWNERMAS", "SHORT");
    Start start(disk, dir.path());
    EXPECT_NE(dir.read("OWNERMAS")->find("NEW NAME"), std::string::npos);
    EXPECT_FALSE(Journal::openForReading(dir.path())->unapplied());
    start.keys.type("4\r1\r1\rNEWER NAME\r4\r");
    EXPECT_TRUE(start.play("9\r"));
  }
  EXPECT_FALSE(Journal::openForReading(dir.path())->unapplied());
  EXPECT_NE(dir.read("OWNERMAS")->find("NEWER NAME"), std::string::npos);
}

TEST_F(JournalledProgram, AFileChangedByHandIsRecordedBeforeASaveReplacesIt) {
  Start start(disk, dir.path());
  dir.write("TMSTATS.TMP", "");
  dir.write("DAILYTOT.TMP", "HAND MADE");
  start.keys.type("4\r1\r1\rNEW NAME\r4\r");
  ASSERT_TRUE(start.play("9\r"));
  EXPECT_EQ(whats(), (std::vector<std::string>{"changed outside the program",
                                               "changed outside the program", "owner update"}));
  auto j = Journal::openForReading(dir.path());
  EXPECT_EQ(j->stateAfter(2).at("DAILYTOT.TMP"), "HAND MADE");
  EXPECT_EQ(j->stateAfter(1).at("DAILYTOT.TMP"), fixtureDailyTotalsFile());
  EXPECT_EQ(j->history().at(1).files, (std::vector<std::string>{"DAILYTOT.TMP", "TMSTATS.TMP"}));
}

class UnfinishedRun : public JournalledProgram {
 protected:
  // The files a run with both entries leaves when nothing stops it.
  Files uninterrupted() {
    TempDir other;
    fixtureLeague().write(other);
    other.write("TMSTATS.TMP", fixtureStatsFile());
    other.write("DAILYTOT.TMP", fixtureDailyTotalsFile());
    PosixFileStore otherDisk(other.path());
    Start start(otherDisk, other.path());
    EXPECT_TRUE(start.play(std::string(kDate) + std::string(kPitcherEntry) + "Y\r" +
                           std::string(kBatterEntry) + "N\r9\r"));
    Files files;
    for (const std::string& name : journalledFileNames()) files[name] = other.read(name);
    return files;
  }
  // A run stopped after its first entry, at the next-player question.
  void stopAfterTheFirstEntry() {
    const Files before = dataFiles();
    Start start(disk, dir.path());
    EXPECT_FALSE(start.play(std::string(kDate) + std::string(kPitcherEntry)));
    EXPECT_EQ(dataFiles(), before) << "no data file is written before the run's commit";
    // The finished entry is kept all the same, in the run log beside the journal.
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/LEAGUE.DB-run"));
    const std::optional<league::UnfinishedRun> run =
        Journal::openForReading(dir.path())->unfinishedRun();
    ASSERT_TRUE(run);
    EXPECT_EQ(run->date, "JUNE 15");
    ASSERT_EQ(run->entries.size(), 1u);
    const RunEntry kept = readRunEntry(run->entries[0]);
    EXPECT_EQ(kept.playerSlot, 1);
    EXPECT_EQ(kept.entry.playerName, "PITCHING STAFF");
    EXPECT_EQ(statsEntryLines(kept.entry),
              "1,\"P\",\"PITCHING STAFF\",\"ATLANTA BRAVES\"\r\n2,1,0,0,3,4,18\r\n");
  }
  // The folder holds the journal as one file and the four data files, nothing else.
  void expectOnlyTheLeaguesFiles() {
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = e.path().filename();
      EXPECT_TRUE(name == "LEAGUE.DB" || isJournalledFile(name)) << name << " left in the folder";
    }
  }
};

TEST_F(UnfinishedRun, TheNextStartPutsTheFolderBackAndYContinuesItToTheSameFiles) {
  const Files before = dataFiles();
  const Files expected = uninterrupted();
  stopAfterTheFirstEntry();
  {
    Start start(disk, dir.path());
    EXPECT_EQ(dataFiles(), before) << "put back wholly as before the run";
    // The question; stopped there.
    EXPECT_FALSE(start.play("6\r"));
    EXPECT_EQ(start.row(10), "AN UNFINISHED STATS RUN FOR JUNE 15 WAS FOUND. CONTINUE IT (Y/N)?");
    const Cell& c = start.console.screen().cell(10, 1);
    EXPECT_EQ(c.fg, kYellow);
    EXPECT_EQ(c.bg, kBlue);
    for (int r = 1; r <= kRows; ++r) {
      if (r == 10) continue;
      EXPECT_EQ(start.row(r), "") << "row " << r << " of a cleared screen";
    }
  }
  {
    // Y: the browse screen at the player after the last entry; stopped there again.
    Start start(disk, dir.path());
    EXPECT_FALSE(start.play("6\rY\r"));
    EXPECT_NE(start.row(8).find("AARON, HANK"), std::string::npos) << start.row(8);
    EXPECT_EQ(start.row(10).substr(0, 15), "<N> NEXT PLAYER");
  }
  {
    Start start(disk, dir.path());
    EXPECT_EQ(dataFiles(), before);
    EXPECT_TRUE(start.play("6\ry\r" + std::string(kBatterEntry) + "N\r9\r"));
  }
  EXPECT_EQ(dataFiles(), expected);
  const std::vector<std::string> w = whats();
  EXPECT_EQ(std::count(w.begin(), w.end(), "stats JUNE 15"), 1) << "the whole day is one commit";
  EXPECT_FALSE(Journal::openForReading(dir.path())->unfinishedRun());
  expectOnlyTheLeaguesFiles();
}

TEST_F(UnfinishedRun, AProgramKilledInTheRunKeepsEachFinishedEntryAndYEndsAsIfUninterrupted) {
  const Files before = dataFiles();
  const Files expected = uninterrupted();
  // The program in a child, killed at the next-player question after its second entry.
  const ChildEnd end = runInChild([&] {
    Start start(disk, dir.path());
    EXPECT_FALSE(start.play(std::string(kDate) + std::string(kPitcherEntry) + "Y\r" +
                            std::string(kBatterEntry)));
    ::raise(SIGKILL);
  });
  ASSERT_TRUE(end.killedBy(SIGKILL)) << end.describe();
  EXPECT_EQ(dataFiles(), before) << "no data file is written before the run's commit";
  const std::optional<league::UnfinishedRun> run =
      Journal::openForReading(dir.path())->unfinishedRun();
  ASSERT_TRUE(run);
  ASSERT_EQ(run->entries.size(), 2u) << "each finished entry, and only those";
  EXPECT_EQ(readRunEntry(run->entries[0]).entry.playerName, "PITCHING STAFF");
  EXPECT_EQ(readRunEntry(run->entries[1]).entry.playerName, "AARON, HANK");
  {
    Start start(disk, dir.path());
    EXPECT_EQ(dataFiles(), before);
    EXPECT_EQ(Journal::openForReading(dir.path())->unfinishedRun()->entries, run->entries)
        << "the start-up keeps the entries in the journal";
    EXPECT_TRUE(start.play("6\rY\rX\r9\r"));
  }
  EXPECT_EQ(dataFiles(), expected);
  EXPECT_FALSE(Journal::openForReading(dir.path())->unfinishedRun());
  expectOnlyTheLeaguesFiles();
}

TEST_F(UnfinishedRun, AFullDiskAtTheRunsStartShowsItsScreenAndRecordsNoRun) {
  const Files before = dataFiles();
  {
    Start start(disk, dir.path());
    SystemCalls& calls = systemCalls();
    calls.fallocate = [](int, off_t, off_t) {
      errno = ENOSPC;
      return -1;
    };
    const bool ended = start.play(std::string(kDate));
    calls = realSystemCalls();
    EXPECT_FALSE(ended);
    EXPECT_EQ(start.row(10), "         DISK IS, FULL YOU");
    EXPECT_FALSE(Journal::openForReading(dir.path())->unfinishedRun());
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/LEAGUE.DB-run"));
    EXPECT_EQ(dataFiles(), before);
    // With room again, the day goes in.
    EXPECT_TRUE(start.play(" " + std::string(kDate) + std::string(kPitcherEntry) + "N\r9\r"));
  }
  EXPECT_NE(dataFiles(), before);
  EXPECT_EQ(whats().back(), "stats JUNE 15");
  expectOnlyTheLeaguesFiles();
}

TEST_F(UnfinishedRun, AnyOtherAnswerStartsANewRunAndDropsTheEntries) {
  stopAfterTheFirstEntry();
  {
    Start start(disk, dir.path());
    EXPECT_FALSE(start.play("6\rN\r"));
    EXPECT_EQ(start.row(10), "PLEASE ENTER DATE OF GAMES BEING ENTERED:");
    EXPECT_EQ(start.row(11), "") << "a cleared screen";
  }
  Start start(disk, dir.path());
  EXPECT_TRUE(start.play("6\rJUNE 16\rX\r9\r"));
  EXPECT_EQ(dir.read("TMSTATS.TMP"), "");
  EXPECT_TRUE(
      dir.read("DAILYTOT.TMP")->starts_with("\"JUNE 16\"\r\n1,\"SMITH\",\"SLUGGERS\",0\r\n"));
  EXPECT_EQ(whats().back(), "stats JUNE 16");
  EXPECT_FALSE(Journal::openForReading(dir.path())->unfinishedRun());
  expectOnlyTheLeaguesFiles();
}

}  // namespace
}  // namespace league::testing
