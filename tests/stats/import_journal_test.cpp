// The import as one commit of the journal: "stats <date>", recorded before any data file
// changes, computed from the league as the folder's recovery leaves it, and whole or absent
// whatever system call of it fails or is cut short by a kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <sstream>

#include "app/commands/command.h"
#include "app/commands/exit_status.h"
#include "league/journal/folder_recovery.h"
#include "league/journal/journal.h"
#include "league/record_format.h"
#include "menu/master_files.h"
#include "support/child_process.h"
#include "support/command_run.h"
#include "support/crash_points.h"
#include "support/sqlite_crash_vfs.h"
#include "support/temp_dir.h"

namespace league::testing {
namespace {

const OwnerRecord kAble{1, "ABLE", "555-1111", "ACES", 100};
const OwnerRecord kBaker{2, "BAKER", "555-2222", "BEARS", 10};
const PlayerRecord kStaff{1, "P", "PITCHING STAFF", "ATLANTA BRAVES", 10, 20, 0, 0, 5, 30, 40};
const PlayerRecord kJones{2, "R", "JONES", "BOSTON RED SOX", 3, 5, 7, 1, 0, 20, 50};

const char kDay[] =
    "team,player,pos,ab,r,h,rbi,hr,bb,so\n"
    "ATLANTA BRAVES,A,P,,1,3,,,2,5\n"
    "BOSTON RED SOX,JONES,,4,1,2,3,1,,\n";

std::string ownerBytes(const std::vector<OwnerRecord>& owners) {
  OwnerTable t;
  for (std::size_t i = 0; i < owners.size(); ++i) t[static_cast<int>(i) + 1] = owners[i];
  return ownerFileBytes(t, static_cast<int>(owners.size()));
}

std::string playerBytes(const std::vector<PlayerRecord>& players) {
  PlayerTable t;
  for (std::size_t i = 0; i < players.size(); ++i) t[static_cast<int>(i) + 1] = players[i];
  return playerFileBytes(t, static_cast<int>(players.size()), Split::kEntry);
}

const char* const kDataFiles[] = {"OWNERMAS", "TMPLAYER", "TMSTATS.TMP", "DAILYTOT.TMP"};

std::map<std::string, std::optional<std::string>> dataFiles(const TempDir& dir) {
  std::map<std::string, std::optional<std::string>> files;
  for (const char* name : kDataFiles) files[name] = dir.read(name);
  return files;
}

class ImportJournal : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.write("OWNERMAS", ownerBytes({kAble, kBaker}));
    dir.write("TMPLAYER", playerBytes({kStaff, kJones}));
    day.write("day.csv", kDay);
  }

  int import(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), day.file("day.csv"));
    const CommandRun r = runCommand(kImportCommand, dir.path(), std::move(arguments));
    out.str(r.out);
    err.str(r.err);
    return r.status;
  }

  TempDir dir;
  TempDir day;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(ImportJournal, TheDayIsOneCommitAfterTheFolderAsItWas) {
  const auto before = dataFiles(dir);
  ASSERT_EQ(import({"--date", "JUNE 5"}), kExitSuccess) << err.str();
  std::unique_ptr<Journal> journal = Journal::openForReading(dir.path());
  ASSERT_NE(journal, nullptr);
  const std::vector<CommitInfo> history = journal->history();
  ASSERT_EQ(history.size(), 2u);
  // The files the journal did not hold yet are recorded first, so the day can be undone.
  EXPECT_EQ(history[0].what, "changed outside the program");
  EXPECT_EQ(history[1].what, "stats JUNE 5");
  EXPECT_EQ(history[1].files,
            (std::vector<std::string>{"DAILYTOT.TMP", "OWNERMAS", "TMPLAYER", "TMSTATS.TMP"}));
  for (const auto& [name, bytes] : journal->stateAfter(history[0].number))
    if (before.count(name)) {
      EXPECT_EQ(bytes, before.at(name)) << name;
    }
  for (const auto& [name, bytes] : journal->stateAfter(history[1].number))
    EXPECT_EQ(bytes, dir.read(name)) << name;
  EXPECT_FALSE(journal->unapplied().has_value());
}

TEST_F(ImportJournal, ADryRunOrARefusedDayRecordsNothing) {
  ASSERT_EQ(import({"--date", "JUNE 5"}), kExitSuccess) << err.str();
  const std::int64_t latest = Journal::openForReading(dir.path())->latestNumber();
  EXPECT_EQ(import({"--date", "JUNE 6", "--dry-run"}), kExitSuccess);
  EXPECT_EQ(import({"--date", "JUNE 5"}), kExitFailure) << "the same day again";
  day.write("day.csv", "team,player,h\nBOSTON RED SOX,JONES,x\n");
  EXPECT_EQ(import({"--date", "JUNE 6"}), kExitFailure);
  EXPECT_EQ(Journal::openForReading(dir.path())->latestNumber(), latest);
}

// A commit recorded but not yet put in place (the program stopped in between) is part of the
// league: the day is worked out from it, and the recovery puts it in place before the day.
TEST_F(ImportJournal, ACommitNotYetInPlaceIsTheLeagueTheDayStartsFrom) {
  ASSERT_EQ(import({"--date", "JUNE 5"}), kExitSuccess) << err.str();
  // The owner update made from the league before JUNE 5: the day's points go with it.
  OwnerRecord allen = kAble;
  allen.ownerName = "ALLEN";
  const std::string renamed = ownerBytes({allen, kBaker});
  Journal::openForWriting(dir.path())->record({{"owner update", {{"OWNERMAS", renamed}}}});
  ASSERT_NE(dir.read("OWNERMAS"), renamed) << "recorded, not in place";

  const auto before = dataFiles(dir);
  ASSERT_EQ(import({"--date", "JUNE 6", "--dry-run"}), kExitSuccess) << err.str();
  EXPECT_NE(out.str().find("  1 ALLEN (ACES): 24\n"), std::string::npos) << out.str();
  EXPECT_EQ(dataFiles(dir), before);

  ASSERT_EQ(import({"--date", "JUNE 6"}), kExitSuccess) << err.str();
  EXPECT_EQ(dir.read("OWNERMAS"),
            "1,\"ALLEN\",\"555-1111\",\"ACES\",124\r\n2,\"BAKER\",\"555-2222\",\"BEARS\",41\r\n"
            "0,\"\",\"\",\"\",0\r\n");
  const std::vector<CommitInfo> history = Journal::openForReading(dir.path())->history();
  EXPECT_EQ(history.back().what, "stats JUNE 6");
  EXPECT_EQ(history[history.size() - 2].what, "owner update");
}

// Taking up an unfinished stats-entry run puts back the players and owners its entries left:
// an import in between would be undone by it, so the import waits until the run is ended.
TEST_F(ImportJournal, AnUnfinishedStatsEntryRunIsEndedFirst) {
  ASSERT_EQ(import({"--date", "JUNE 5"}), kExitSuccess) << err.str();
  {
    // A run with a finished entry: one that never had any has nothing to take up.
    std::unique_ptr<Journal> j = Journal::openForWriting(dir.path());
    j->startRun("JUNE 6");
    j->addRunEntry("1,\"P\",\"PITCHING STAFF\",\"ATLANTA BRAVES\"\r\n1,3,0,0,2,5,24\r\n");
    j->foldRunLog();
  }
  const auto before = dataFiles(dir);
  const std::int64_t latest = Journal::openForReading(dir.path())->latestNumber();
  for (const char* dryRun : {"--dry-run", "--again"}) {
    EXPECT_EQ(import({"--date", "JUNE 6", dryRun}), kExitFailure);
    EXPECT_EQ(err.str(),
              "league: the stats-entry run of \"JUNE 6\" was left unfinished: go on with it or "
              "drop it at main-menu item 6 before importing a day\n");
  }
  EXPECT_EQ(dataFiles(dir), before);
  EXPECT_EQ(Journal::openForReading(dir.path())->latestNumber(), latest);

  Journal::openForWriting(dir.path())->dropRun();
  EXPECT_EQ(import({"--date", "JUNE 6"}), kExitSuccess) << err.str();
}

// A folder that cannot be written (root writes anywhere, so the test runs as another user).
TEST_F(ImportJournal, AWriteProtectedFolderIsSaidAndLeftAsItWas) {
  ASSERT_EQ(import({"--date", "JUNE 5"}), kExitSuccess) << err.str();
  const auto before = dataFiles(dir);
  ChildEnd end = runInChild(
      [&] {
        ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
        EXPECT_EQ(import({"--date", "JUNE 6"}), kExitFailure);
        EXPECT_EQ(err.str().rfind("league: ", 0), 0u) << err.str();
        EXPECT_NE(err.str().find("write-protected"), std::string::npos) << err.str();
        EXPECT_EQ(dataFiles(dir), before);
        ::chmod(dir.path().c_str(), 0755);
      },
      {.asUser = true, .handOver = {dir.path(), day.path()}});
  EXPECT_TRUE(end.passed()) << end.describe();
  EXPECT_EQ(dataFiles(dir), before);
}

// Every system call of the import, in the data files and in the journal, failing in turn and
// the import killed at each in turn: the league is then, once the folder is next opened,
// wholly as before the day or wholly as after it; a day reported as saved is never lost, and
// one reported as not saved never appears.
class ImportCrashPoints : public ImportJournal {
 protected:
  void SetUp() override {
    ImportJournal::SetUp();
    registerCrashPointVfs();
    // A journal with a day in it already, as in the middle of a season.
    ASSERT_EQ(import({"--date", "JUNE 5"}), kExitSuccess) << err.str();
    before = snapshotFolder();
    ASSERT_EQ(import({"--date", "JUNE 6"}), kExitSuccess) << err.str();
    after = dataFiles(dir);
    restore(before);
  }

  std::map<std::string, std::optional<std::string>> snapshotFolder() {
    std::map<std::string, std::optional<std::string>> files;
    for (const std::string& name : dir.listing()) files[name] = dir.read(name);
    return files;
  }
  void restore(const std::map<std::string, std::optional<std::string>>& files) {
    for (const std::string& name : dir.listing())
      if (!files.count(name)) std::remove(dir.file(name).c_str());
    for (const auto& [name, bytes] : files)
      if (bytes) dir.write(name, *bytes);
  }

  long pointsOfTheImport() {
    CountedSystemCalls counted;
    crashPoints::reset();
    crashPoints::record(true);
    EXPECT_EQ(import({"--date", "JUNE 6"}), kExitSuccess) << err.str();
    const long points = crashPoints::passed();
    names = crashPoints::names();
    crashPoints::reset();
    restore(before);
    return points;
  }

  // The league once the folder is next opened.
  std::map<std::string, std::optional<std::string>> recovered() {
    recoverFolder(dir.path());
    return dataFiles(dir);
  }

  std::map<std::string, std::optional<std::string>> before;
  std::map<std::string, std::optional<std::string>> after;
  std::vector<std::string> names;  // of the points of a clean import
};

TEST_F(ImportCrashPoints, FailingAtEveryPointReportsItOrSavesTheWholeDay) {
  const long points = pointsOfTheImport();
  ASSERT_GE(points, 20);
  const auto beforeFiles = [&] {
    std::map<std::string, std::optional<std::string>> files;
    for (const char* name : kDataFiles) files[name] = before.at(name);
    return files;
  }();
  int refused = 0, saved = 0;
  for (int errnoValue : {ENOSPC, EIO}) {
    for (long n = 1; n <= points; ++n) {
      SCOPED_TRACE("point " + std::to_string(n) + " (" + names[static_cast<std::size_t>(n - 1)] +
                   ") fails with errno " + std::to_string(errnoValue));
      restore(before);
      int status;
      {
        CountedSystemCalls counted;
        crashPoints::reset();
        crashPoints::failAt(n, errnoValue);
        status = import({"--date", "JUNE 6"});
        crashPoints::reset();
      }
      if (status == kExitSuccess) {
        ++saved;
        EXPECT_EQ(recovered(), after) << err.str();
      } else {
        ++refused;
        EXPECT_EQ(status, kExitFailure);
        EXPECT_EQ(err.str().rfind("league: ", 0), 0u) << err.str();
        EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << "one line: " << err.str();
        EXPECT_EQ(dataFiles(dir), beforeFiles) << "nothing changed";
        EXPECT_EQ(recovered(), beforeFiles);
      }
    }
  }
  EXPECT_GT(refused, 0);
  EXPECT_GT(saved, 0);
}

TEST_F(ImportCrashPoints, KilledAtEveryPointTheDayIsWholeOrAbsent) {
  const long points = pointsOfTheImport();
  const auto beforeFiles = [&] {
    std::map<std::string, std::optional<std::string>> files;
    for (const char* name : kDataFiles) files[name] = before.at(name);
    return files;
  }();
  int absent = 0, whole = 0;
  for (long n = 1; n <= points; ++n) {
    SCOPED_TRACE("killed at point " + std::to_string(n));
    restore(before);
    ChildEnd end = runInChild([&] {
      CountedSystemCalls counted;
      crashPoints::reset();
      crashPoints::killAt(n);
      import({"--date", "JUNE 6"});
    });
    EXPECT_TRUE(end.killedBy(SIGKILL)) << end.describe();
    const auto now = recovered();
    EXPECT_TRUE(now == beforeFiles || now == after);
    absent += now == beforeFiles;
    whole += now == after;
  }
  EXPECT_GT(absent, 0);
  EXPECT_GT(whole, 0);
}

}  // namespace
}  // namespace league::testing
