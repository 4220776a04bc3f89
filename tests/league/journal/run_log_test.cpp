// The run log beside the journal: the entries of a stats-entry run as they are finished. What
// a kill or a stale file can leave there is never taken for entries of the run on record, and
// the journal keeps every entry the log held once it folds it in.
#include "league/journal/run_log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/league_error.h"
#include "league/journal/journal.h"
#include "support/crash_points.h"
#include "support/raised_number.h"
#include "support/temp_dir.h"

namespace league::testing {
namespace {

std::string logPath(const TempDir& dir) {
  return dir.path() + "/LEAGUE.DB-run";
}

std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeWhole(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Entries of a run's size, each different.
std::string entry(int n, std::size_t size = 200) {
  std::string e = "ENTRY " + std::to_string(n) + " ";
  e.resize(size, static_cast<char>('A' + n % 26));
  return e;
}

class RunLogTest : public ::testing::Test {
 protected:
  void SetUp() override { j->record({{"new year", {{"OWNERMAS", "owners"}}}}); }
  std::vector<std::string> entries() {
    auto run = Journal::openForReading(dir.path())->unfinishedRun();
    return run ? run->entries : std::vector<std::string>{"(no run)"};
  }

  TempDir dir;
  std::unique_ptr<Journal> j = Journal::openForWriting(dir.path());
};

TEST_F(RunLogTest, EachEntryIsInTheLogAtOnceAndTheEndOfTheProgramRemovesIt) {
  j->startRun("JUNE 5");
  ASSERT_TRUE(std::filesystem::exists(logPath(dir)));
  // Allocated ahead of the entries, so that writing them never meets a full disk.
  struct stat st {};
  ASSERT_EQ(::stat(logPath(dir).c_str(), &st), 0);
  EXPECT_GE(static_cast<std::size_t>(st.st_blocks) * 512, RunLog::kFirstSize);
  for (int n = 1; n <= 3; ++n) {
    j->addRunEntry(entry(n));
    // Another process sees it with no sync and no close: it is in the page cache.
    EXPECT_EQ(entries().size(), static_cast<std::size_t>(n));
  }
  EXPECT_EQ(entries(), (std::vector<std::string>{entry(1), entry(2), entry(3)}));
  {
    // A day's entries within the first allocation: one write each, and a look at the log's
    // size that finds it cut short.
    CountedSystemCalls counted;
    crashPoints::reset();
    for (int n = 4; n < 200; ++n) j->addRunEntry(entry(n));
    EXPECT_LE(crashPoints::passed(), 2 * (200 - 4));
    crashPoints::reset();
  }
  EXPECT_EQ(entries().size(), 199u);
  j->record({{"stats JUNE 5", {{"TMSTATS.TMP", "day"}}}}, RunOnRecord::kEnd);
  EXPECT_FALSE(Journal::openForReading(dir.path())->unfinishedRun());
  // Left for the session's next run, cleared: the log of no run, all zeros.
  const std::string left = readWhole(logPath(dir));
  EXPECT_EQ(left, std::string(left.size(), '\0'));
  // The session's next run takes it over, with none of the earlier entries.
  j->startRun("JUNE 6");
  j->addRunEntry(entry(4));
  EXPECT_EQ(entries(), std::vector<std::string>{entry(4)});
  j->dropRun();
  // The end of the program.
  j->foldRunLog();
  EXPECT_FALSE(std::filesystem::exists(logPath(dir)));
}

// A file in the log's place that this process did not leave there as an empty log (another
// name of some other file, another mode, a log of a run still on record) is never written
// through: it is removed and a log made afresh.
TEST_F(RunLogTest, OnlyAnEmptiedLogOfThisProgramIsTakenOver) {
  const std::string other = dir.path() + "/OTHER";
  const std::string otherBytes(RunLog::kFirstSize, 'o');
  writeWhole(other, otherBytes);
  ::chmod(other.c_str(), 0644);
  ASSERT_EQ(::link(other.c_str(), logPath(dir).c_str()), 0);
  j->startRun("JUNE 5");
  j->addRunEntry(entry(1));
  EXPECT_EQ(readWhole(other), otherBytes) << "written through a second name";
  EXPECT_EQ(entries(), std::vector<std::string>{entry(1)});

  // A log of a run left unfinished in the session (the run dropped by an error), replaced by
  // a new run: cleared whole, not only where the new run writes.
  j.reset();
  j = Journal::openForWriting(dir.path());
  j->startRun("JUNE 6");
  j->addRunEntry(entry(2));
  EXPECT_EQ(entries(), std::vector<std::string>{entry(2)});
  EXPECT_EQ(readWhole(logPath(dir)).find(entry(1)), std::string::npos);
}

TEST_F(RunLogTest, ARecordCutOrDamagedIsIgnoredAndTheEarlierOnesKept) {
  j->startRun("JUNE 5");
  for (int n = 1; n <= 3; ++n) j->addRunEntry(entry(n));
  j.reset();
  const std::string whole = readWhole(logPath(dir));
  // Where the third record starts: its length, its checksum, its 200 bytes.
  const std::size_t third = whole.find(entry(3)) - 8;
  struct Damage {
    const char* what;
    std::function<void(std::string&)> apply;
  };
  const Damage damages[] = {
      {"cut in its bytes", [&](std::string& b) { b.resize(third + 8 + 100); }},
      {"cut in its length", [&](std::string& b) { b.resize(third + 2); }},
      {"a byte of it changed", [&](std::string& b) { b[third + 8 + 150] ^= 0x20; }},
      {"its length made longer", [&](std::string& b) { b[third] += 8; }},
      {"its length past the file", [&](std::string& b) { b[third + 3] = '\x7f'; }},
      {"its checksum cleared",
       [&](std::string& b) { std::fill_n(b.begin() + static_cast<long>(third) + 4, 4, '\0'); }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    std::string damaged = whole;
    d.apply(damaged);
    writeWhole(logPath(dir), damaged);
    EXPECT_EQ(entries(), (std::vector<std::string>{entry(1), entry(2)}));
  }
  // A record cut that way and the run continued: the new entry follows the two kept.
  std::string cut = whole;
  cut[third + 8 + 150] ^= 0x20;
  writeWhole(logPath(dir), cut);
  j = Journal::openForWriting(dir.path());
  j->continueRun();
  j->addRunEntry(entry(4));
  EXPECT_EQ(entries(), (std::vector<std::string>{entry(1), entry(2), entry(4)}));
}

TEST_F(RunLogTest, ALogOfAnotherRunIsNeverTakenForThisOne) {
  j->startRun("JUNE 5");
  j->addRunEntry(entry(1));
  const std::string junesFifth = readWhole(logPath(dir));

  // The same date on the same league, started again: the earlier run's log is not its.
  j->dropRun();
  j->startRun("JUNE 5");
  writeWhole(logPath(dir), junesFifth);
  EXPECT_EQ(entries(), std::vector<std::string>{});

  // Another day's run.
  j->startRun("JUNE 6");
  writeWhole(logPath(dir), junesFifth);
  EXPECT_EQ(entries(), std::vector<std::string>{});

  // A log with no run on record is removed by the start-up's fold, and taken for nothing.
  j->dropRun();
  writeWhole(logPath(dir), junesFifth);
  EXPECT_FALSE(Journal::openForReading(dir.path())->unfinishedRun());
  j->foldRunLog();
  EXPECT_FALSE(std::filesystem::exists(logPath(dir)));

  // Not a log at all.
  j->startRun("JUNE 7");
  j->addRunEntry(entry(7));
  writeWhole(logPath(dir), "LEAGUE RUN LOG 1 and nothing more of a header");
  EXPECT_EQ(entries(), std::vector<std::string>{});
}

TEST_F(RunLogTest, ALogGrowsPastItsFirstAllocation) {
  j->startRun("JUNE 5");
  std::vector<std::string> added;
  // An entry larger than the whole first allocation, then many of a run's size.
  added.push_back(entry(0, RunLog::kFirstSize + 1000));
  j->addRunEntry(added.back());
  for (int n = 1; n <= 2000; ++n) {
    added.push_back(entry(n, 100 + static_cast<std::size_t>(n % 300)));
    j->addRunEntry(added.back());
  }
  EXPECT_EQ(entries(), added);
  struct stat st {};
  ASSERT_EQ(::stat(logPath(dir).c_str(), &st), 0);
  EXPECT_GT(static_cast<std::size_t>(st.st_size), 4 * RunLog::kFirstSize);
}

TEST_F(RunLogTest, FoldedIntoTheJournalTheEntriesStayInOrderAndTheRunGoesOn) {
  j->startRun("JUNE 5");
  j->addRunEntry(entry(1));
  j->addRunEntry(std::string("with\0zero", 9));
  j->addRunEntry("");
  // The end of the program: the journal holds them, as one file again.
  j->foldRunLog();
  EXPECT_FALSE(std::filesystem::exists(logPath(dir)));
  const std::vector<std::string> three = {entry(1), std::string("with\0zero", 9), ""};
  EXPECT_EQ(entries(), three);
  // Folding again changes nothing.
  j->foldRunLog();
  EXPECT_EQ(entries(), three);
  // The run continued by another start: earlier entries first, then the new log's.
  j = Journal::openForWriting(dir.path());
  j->continueRun();
  j->addRunEntry(entry(4));
  std::vector<std::string> four = three;
  four.push_back(entry(4));
  EXPECT_EQ(entries(), four);
  EXPECT_EQ(Journal::openForReading(dir.path())->unfinishedRun()->date, "JUNE 5");
  EXPECT_EQ(Journal::openForReading(dir.path())->unfinishedRun()->base, 1);
}

// A run recorded by a program that kept its entries as rows of the journal and knew no run
// log: with the journal's layout of then (no token) and of now (a token left empty).
TEST_F(RunLogTest, ARunRecordedWithoutALogKeepsItsEntriesAndIgnoresAnyLogLeftThere) {
  for (bool withTokenColumn : {false, true}) {
    SCOPED_TRACE(withTokenColumn ? "the token left empty" : "no token column");
    // A log left from an earlier run of this program, of the same date on the same league.
    j->startRun("JUNE 5");
    j->addRunEntry(entry(9));
    const std::string left = readWhole(logPath(dir));
    j.reset();
    {
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open((dir.path() + "/LEAGUE.DB").c_str(), &db), SQLITE_OK);
      std::string sql = withTokenColumn ? "" : "ALTER TABLE run DROP COLUMN token;";
      sql +=
          "DELETE FROM run_entries;"
          "INSERT OR REPLACE INTO run(id, date, base) VALUES(1, 'JUNE 5', 1);"
          "INSERT INTO run_entries(bytes) VALUES('older entry');";
      EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
          << sqlite3_errmsg(db);
      sqlite3_close(db);
    }
    writeWhole(logPath(dir), left);
    EXPECT_EQ(entries(), std::vector<std::string>{"older entry"});
    j = Journal::openForWriting(dir.path());
    j->continueRun();
    j->addRunEntry(entry(1));
    EXPECT_EQ(entries(), (std::vector<std::string>{"older entry", entry(1)}));
    j->foldRunLog();
    EXPECT_EQ(entries(), (std::vector<std::string>{"older entry", entry(1)}));
    j->dropRun();
  }
}

TEST_F(RunLogTest, SomethingElseInTheLogsPlaceIsRefused) {
  j->startRun("JUNE 5");
  j.reset();
  std::filesystem::remove(logPath(dir));
  ASSERT_EQ(::mkfifo(logPath(dir).c_str(), 0600), 0);
  EXPECT_EQ(raisedNumber([&] { Journal::openForReading(dir.path())->unfinishedRun(); }),
            kErrNotAPlainFile);
  std::filesystem::remove(logPath(dir));
  std::filesystem::create_symlink(dir.path() + "/elsewhere", logPath(dir));
  EXPECT_NE(raisedNumber([&] { Journal::openForReading(dir.path())->unfinishedRun(); }), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/elsewhere")) << "followed the link";
}

// Every system call of the log is a crash point: each one failing raises the disk's error,
// never a crash, and leaves the entries already kept.
TEST_F(RunLogTest, EachOfItsCallsFailingRaisesTheDisksErrorAndLosesNoKeptEntry) {
  CountedSystemCalls counted;
  crashPoints::reset();
  crashPoints::record(true);
  j->startRun("JUNE 5");
  j->addRunEntry(entry(1, RunLog::kFirstSize));  // grows the log
  const std::vector<std::string> names = crashPoints::names();
  crashPoints::record(false);
  for (const char* call : {"open", "fstat", "fallocate", "pwrite"})
    EXPECT_NE(std::find(names.begin(), names.end(), call), names.end()) << call;
  j->dropRun();
  j.reset();
  std::filesystem::remove(logPath(dir));
  int workedAround = 0;
  for (long n = 1; n <= static_cast<long>(names.size()); ++n) {
    SCOPED_TRACE("call " + std::to_string(n) + ": " + names[static_cast<std::size_t>(n - 1)]);
    j = Journal::openForWriting(dir.path());
    crashPoints::reset();
    crashPoints::failAt(n, ENOSPC);
    int raised = 0;
    bool started = false;
    bool added = false;
    try {
      j->startRun("JUNE 5");
      started = true;
      j->addRunEntry(entry(1, RunLog::kFirstSize));
      added = true;
    } catch (const LeagueError& e) {
      raised = e.number;
    }
    crashPoints::disarm();
    // Either the disk's error, or a call the log does without (an unmap that fails still lets
    // the mapping go; a log that cannot be taken over is made afresh).
    if (raised) {
      EXPECT_EQ(raised, kErrDiskFull);
    } else {
      ++workedAround;
    }
    auto run = Journal::openForReading(dir.path())->unfinishedRun();
    if (!started) {
      EXPECT_FALSE(run) << "a run whose start failed is not on record";
      EXPECT_FALSE(std::filesystem::exists(logPath(dir)));
    } else {
      ASSERT_TRUE(run);
      EXPECT_EQ(run->entries.size(), added ? 1u : 0u);
      // The run goes on once the disk has room again.
      j->addRunEntry(entry(2));
      EXPECT_EQ(entries().back(), entry(2));
    }
    j->dropRun();
    j.reset();
    std::filesystem::remove(logPath(dir));
  }
  EXPECT_LE(workedAround, 2);
}

}  // namespace
}  // namespace league::testing
