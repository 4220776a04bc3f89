// The crash points themselves, on the real store and on SQLite: every system call of a rewrite
// and every file call of an SQLite transaction is a point of one count, and a rewrite stopped
// at any of them, by SIGKILL or by the call failing, leaves the file wholly old or wholly new,
// with the error reported where it failed before the new file was in place.
#include "support/crash_points.h"

#include <signal.h>
#include <sqlite3.h>

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "console/league_error.h"
#include "gtest/gtest.h"
#include "league/posix_file_store.h"
#include "support/child_process.h"
#include "support/raised_number.h"
#include "support/sqlite_crash_vfs.h"
#include "support/temp_dir.h"

namespace league::testing {
namespace {

using Names = std::vector<std::string>;

const std::string kOld = "the old owners\r\n";
const std::string kNew = "the new owners, a few bytes more\r\n";

void save(PosixFileStore& store) {
  auto writer = store.rewrite("OWNERMAS");
  writer->write(kNew);
  writer->commit();
}

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

class StoreCrashPoints : public ::testing::Test {
 protected:
  void SetUp() override { dir.write("OWNERMAS", kOld); }

  // The points of a clean save, by name.
  std::vector<std::string> cleanPoints() {
    CountedSystemCalls counted;
    crashPoints::reset();
    crashPoints::record(true);
    save(store);
    std::vector<std::string> names = crashPoints::names();
    crashPoints::reset();
    dir.write("OWNERMAS", kOld);
    return names;
  }

  TempDir dir;
  PosixFileStore store{dir.path()};
};

TEST_F(StoreCrashPoints, ARewriteIsEveryOneOfItsSystemCalls) {
  const std::vector<std::string> points = cleanPoints();
  // Looked at, created, made like the old file, written, synced, closed, renamed, and the
  // folder synced.
  std::vector<std::string> expected = {"lstat", "open"};
  if (::geteuid() == 0) expected.push_back("fchown");
  for (const char* n : {"fchmod", "write", "fsync", "close", "rename", "open", "fsync", "close"})
    expected.push_back(n);
  EXPECT_EQ(joined(points), joined(expected));
}

TEST_F(StoreCrashPoints, KilledAtEveryPointTheFileIsOldOrNew) {
  const long points = static_cast<long>(cleanPoints().size());
  ASSERT_GE(points, 10);
  int old = 0, complete = 0;
  for (long n = 1; n <= points; ++n) {
    SCOPED_TRACE("killed at point " + std::to_string(n));
    dir.write("OWNERMAS", kOld);
    ChildEnd end = runInChild([&] {
      CountedSystemCalls counted;
      crashPoints::reset();
      crashPoints::killAt(n);
      save(store);
    });
    EXPECT_TRUE(end.killedBy(SIGKILL)) << end.describe();
    const std::optional<std::string> now = dir.read("OWNERMAS");
    EXPECT_TRUE(now == kOld || now == kNew) << (now ? *now : "(missing)");
    old += now == kOld;
    complete += now == kNew;
    // What the kill left, the next start removes.
    store.removeStaleTemporaries({"OWNERMAS"});
    EXPECT_EQ(dir.listing(), Names{"OWNERMAS"});
  }
  // Killed before the rename, the file is old; after it, new.
  EXPECT_GT(old, 0);
  EXPECT_GT(complete, 0);
}

TEST_F(StoreCrashPoints, FailingAtEveryPointReportsItOrSavesWhole) {
  const std::vector<std::string> names = cleanPoints();
  const long points = static_cast<long>(names.size());
  for (int err : {ENOSPC, EROFS, EIO}) {
    for (long n = 1; n <= points; ++n) {
      const std::string label = "point " + std::to_string(n) + " (" + names[n - 1] +
                                ") fails with errno " + std::to_string(err);
      SCOPED_TRACE(label);
      dir.write("OWNERMAS", kOld);
      int raised;
      {
        CountedSystemCalls counted;
        crashPoints::reset();
        crashPoints::failAt(n, err);
        raised = raisedNumber([&] { save(store); });
      }
      const std::optional<std::string> now = dir.read("OWNERMAS");
      EXPECT_EQ(dir.listing(), Names{"OWNERMAS"});
      if (now == kOld) {
        // Not saved: the failure is reported as what it was.
        EXPECT_EQ(raised, fileErrorNumber(err));
      } else {
        EXPECT_EQ(now, kNew);
        // Saved; only the folder's sync after the rename may still report its failure (the
        // new file's durability is then not known), and its close fails harmlessly.
        EXPECT_TRUE(raised == 0 || raised == fileErrorNumber(err)) << raised;
        EXPECT_GE(n, points - 2) << "the new file was in place before the rename";
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// SQLite through the crash-point VFS, in the same count as the store.

class Database {
 public:
  explicit Database(const std::string& path) {
    rc_ = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  }
  ~Database() { sqlite3_close(db_); }
  int exec(const std::string& sql) {
    if (rc_ != SQLITE_OK) return rc_;
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  }
  // The one number a query gives, or nothing.
  std::optional<long long> number(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    std::optional<long long> result;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      result = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return result;
  }
  std::string text(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return result;
  }

 private:
  sqlite3* db_ = nullptr;
  int rc_;
};

class JournalAndStoreCrashPoints : public ::testing::Test {
 protected:
  void SetUp() override {
    Database db(dir.file("LEAGUE.DB"));
    ASSERT_EQ(db.exec("PRAGMA journal_mode=WAL; CREATE TABLE t(x); INSERT INTO t VALUES (1);"),
              SQLITE_OK);
    dir.write("OWNERMAS", kOld);
  }
  void TearDown() override { unregisterCrashPointVfs(); }

  // A transaction in the database, then the rewrite of a data file: the shape of a commit.
  // False when the database refused the transaction.
  bool commit() {
    {
      Database db(dir.file("LEAGUE.DB"));
      if (db.exec("PRAGMA synchronous=FULL; BEGIN; INSERT INTO t VALUES (2); COMMIT;") != SQLITE_OK)
        return false;
    }
    save(store);
    return true;
  }

  // Rows in the table, read without the crash points.
  long long rows() {
    unregisterCrashPointVfs();
    Database db(dir.file("LEAGUE.DB"));
    EXPECT_EQ(db.text("PRAGMA integrity_check"), "ok");
    return db.number("SELECT count(*) FROM t").value_or(-1);
  }

  TempDir dir;
  PosixFileStore store{dir.path()};
};

TEST_F(JournalAndStoreCrashPoints, OneCountRunsThroughSqliteAndTheStoreInTheirOrder) {
  CountedSystemCalls counted;
  registerCrashPointVfs();
  crashPoints::reset();
  crashPoints::record(true);
  ASSERT_TRUE(commit());
  const std::vector<std::string> names = crashPoints::names();
  crashPoints::reset();
  std::size_t lastSqlite = 0, firstStore = names.size();
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i].starts_with("sqlite "))
      lastSqlite = i;
    else if (firstStore == names.size())
      firstStore = i;
  }
  EXPECT_LT(lastSqlite, firstStore) << joined(names);
  EXPECT_NE(joined(names).find("sqlite xOpen"), std::string::npos) << joined(names);
  EXPECT_NE(joined(names).find("sqlite xWrite"), std::string::npos) << joined(names);
  EXPECT_NE(joined(names).find("sqlite xSync"), std::string::npos) << joined(names);
  EXPECT_EQ(rows(), 2);
}

TEST_F(JournalAndStoreCrashPoints, StoppedAtEveryPointBothAreWholeAndInOrder) {
  long points;
  {
    CountedSystemCalls counted;
    registerCrashPointVfs();
    crashPoints::reset();
    ASSERT_TRUE(commit());
    points = crashPoints::passed();
    crashPoints::reset();
  }
  ASSERT_GE(points, 15);
  // The state before and after: one row and the old file, two rows and the new one; the
  // file never goes new before the transaction is durable.
  auto judge = [&](const std::string& label) {
    const long long n = rows();
    const std::optional<std::string> now = dir.read("OWNERMAS");
    EXPECT_TRUE(n == 1 || n == 2) << label << ": " << n << " rows";
    EXPECT_TRUE(now == kOld || now == kNew) << label;
    EXPECT_FALSE(n == 1 && now == kNew) << label << ": the file changed before the database";
    // Put back for the next point.
    Database db(dir.file("LEAGUE.DB"));
    db.exec("DELETE FROM t WHERE x = 2");
    dir.write("OWNERMAS", kOld);
    store.removeStaleTemporaries({"OWNERMAS"});
  };
  int tried = 0;
  for (long n = 1; n <= points; ++n) {
    const std::string label = "killed at point " + std::to_string(n);
    ChildEnd end = runInChild([&] {
      CountedSystemCalls counted;
      registerCrashPointVfs();
      crashPoints::reset();
      crashPoints::killAt(n);
      commit();
    });
    EXPECT_TRUE(end.killedBy(SIGKILL)) << label << ": " << end.describe();
    judge(label);
    ++tried;
    for (int err : {ENOSPC, EIO}) {
      const std::string failed =
          "point " + std::to_string(n) + " fails with " + std::to_string(err);
      {
        CountedSystemCalls counted;
        registerCrashPointVfs();
        crashPoints::reset();
        crashPoints::failAt(n, err);
        try {
          commit();
        } catch (const LeagueError&) {
        }
        crashPoints::reset();
      }
      judge(failed);
      ++tried;
    }
  }
  RecordProperty("points", static_cast<int>(points));
  RecordProperty("tried", tried);
}

}  // namespace
}  // namespace league::testing
