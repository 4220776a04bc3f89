// A journal nobody can trust: every column of every table of its schema given each hostile
// value, another program's SQLite file, a format not known, a damaged page. Whatever the
// journal holds, the console program's start-up and every command either work as on a sound
// journal or refuse it with one line naming LEAGUE.DB and the way out; nothing outside the
// folder is ever written or removed, and a refusal leaves the four data files as they were.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/commands/command.h"
#include "app/commands/command_line.h"
#include "app/commands/exit_status.h"
#include "league/journal/commit_name.h"
#include "league/journal/folder_recovery.h"
#include "league/journal/journal.h"
#include "league/journal/journal_file_store.h"
#include "league/posix_file_store.h"
#include "support/temp_dir.h"

namespace league::testing {
namespace {

namespace fs = std::filesystem;

const std::string kEmptyOwners = "0,\"\",\"\",\"\",0\r\n";
const std::string kEmptyPlayers = "0,\"\",\"\",\"\",0,0,0,0,0,0,0\r\n";
const std::string kOneOwner = "1,\"SMITH\",\"555\",\"SLUGGERS\",0\r\n" + kEmptyOwners;
const std::string kDaily = "\"JUNE 5\"\r\n1,\"SMITH\",\"SLUGGERS\",31\r\n0,\"\",\"\",0\r\n";
const std::string kEntry = "1,\"P\",\"PITCHING STAFF\",\"ATLANTA BRAVES\"\r\n1,3,0,0,2,5,24\r\n";

using Files = std::map<std::string, std::optional<std::string>>;

Files dataFiles(const std::string& folder) {
  Files files;
  for (const std::string& name : journalledFileNames()) {
    std::error_code ec;
    if (!fs::exists(folder + "/" + name, ec)) {
      files[name] = std::nullopt;
      continue;
    }
    std::ifstream in(folder + "/" + name, std::ios::binary);
    files[name] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// SQL run on the journal file as any program could, constraints and all.
bool tamper(const std::string& folder, const std::string& sql, std::string* error = nullptr) {
  sqlite3* db = nullptr;
  if (sqlite3_open((folder + "/LEAGUE.DB").c_str(), &db) != SQLITE_OK) return false;
  char* message = nullptr;
  const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
  if (!ok && error && message) *error = message;
  sqlite3_free(message);
  sqlite3_close(db);
  return ok;
}

struct Ran {
  int status;
  std::string out;
  std::string err;
};

// The command line as the program runs it, in-process.
Ran commandLine(const std::string& folder, std::vector<std::string> words) {
  char cwd[4096];
  EXPECT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  words.insert(words.begin(), {"-C", folder});
  std::ostringstream out, err;
  auto console = []() { return 99; };
  const int status = runCommandLine(words, commandTable(), console, out, err);
  EXPECT_EQ(::chdir(cwd), 0);
  return {status, out.str(), err.str()};
}

// The console program's start-up on the folder: the journal recovered, or the one line it
// ends with.
Ran startUp(const std::string& folder) {
  PosixFileStore store(folder);
  try {
    std::unique_ptr<JournalFileStore> j = startJournal(folder, store);
    if (j) j->finishSession();
    return {0, "", ""};
  } catch (const JournalDamaged& e) {
    return {1, "", std::string("league: ") + e.what() + "\n"};
  } catch (const LeagueError& e) {
    return {1, "",
            std::string("league: ") + e.what() + " (error " + std::to_string(e.number) + ")\n"};
  }
}

bool oneClearLine(const std::string& err) {
  return !err.empty() && err.find('\n') == err.size() - 1 && err.find("LEAGUE.DB") != err.npos &&
         err.find("league journal rebuild") != err.npos && err.find('\x1b') == std::string::npos;
}

// A league with a journal: a new year, an owner, a day, and a run left with one entry; a file
// beside its folder that a hostile row might name.
class HostileJournal : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(folder);
    writeOutside("victim", "outside the league");
    commit("new year", {{"OWNERMAS", kEmptyOwners}, {"TMPLAYER", kEmptyPlayers}});
    commit("owner entry", {{"OWNERMAS", kOneOwner}});
    commit("stats JUNE 5", {{"TMSTATS.TMP", kEntry}, {"DAILYTOT.TMP", kDaily}});
    std::unique_ptr<Journal> j = Journal::openForWriting(folder);
    j->startRun("JUNE 6");
    j->addRunEntry(kEntry);
    j->foldRunLog();
    j.reset();
    template_ = root.path() + "/template";
    fs::copy(folder, template_);
    before = dataFiles(folder);
    outsideBefore = outside();
  }
  void commit(const char* what, const FolderState& changes) {
    ASSERT_GT(commitChanges(folder, CommitName::read(what), changes), 0);
  }
  void writeOutside(const std::string& name, const std::string& bytes) const {
    std::ofstream(root.path() + "/" + name, std::ios::binary) << bytes;
  }
  // Everything beside the league's folder, and the places a row might reach by a path.
  std::map<std::string, std::string> outside() const {
    std::map<std::string, std::string> seen;
    for (const auto& e : fs::recursive_directory_iterator(root.path())) {
      const std::string p = e.path().string();
      if (p.starts_with(folder) || p.starts_with(template_)) continue;
      std::ifstream in(p, std::ios::binary);
      seen[p] = e.is_regular_file() ? std::string(std::istreambuf_iterator<char>(in), {}) : "";
    }
    for (const char* p : {"/tmp/league-hostile-x", "/league-hostile-x"})
      if (fs::exists(p)) seen[p] = "exists";
    return seen;
  }
  // The league as SetUp left it, again.
  void reset() {
    fs::remove_all(folder);
    fs::copy(template_, folder);
  }

  TempDir root;
  std::string folder = root.path() + "/league";
  std::string template_;
  Files before;
  std::map<std::string, std::string> outsideBefore;
};

struct Column {
  const char* table;
  const char* column;
  const char* where;  // the row given the value
};

// Every column of every table of the journal's schema.
const Column kColumns[] = {
    {"blobs", "id", "id = (SELECT max(id) FROM blobs)"},
    {"blobs", "hash", "id = (SELECT max(id) FROM blobs)"},
    {"blobs", "bytes", "id = (SELECT max(id) FROM blobs)"},
    {"commits", "number", "number = 2"},
    {"commits", "time", "number = 3"},
    {"commits", "what", "number = 3"},
    {"commits", "season_start", "number = 3"},
    {"changes", "file", "commit_number = 3"},
    {"changes", "commit_number", "commit_number = 2"},
    {"changes", "blob", "commit_number = 3"},
    {"applied", "id", "1"},
    {"applied", "through", "1"},
    {"run", "id", "1"},
    {"run", "date", "1"},
    {"run", "base", "1"},
    {"run", "token", "1"},
    {"run_entries", "seq", "1"},
    {"run_entries", "bytes", "1"},
};

// Values no league writes, as SQL.
const char* const kHostileValues[] = {
    "NULL",
    "-1",
    "0",
    "9223372036854775807",
    "1.5",
    "'text'",
    "x'00ff'",
    "'../victim'",
    "'../../../../../../../../tmp/league-hostile-x'",
    "'/league-hostile-x'",
    "zeroblob(20 * 1024 * 1024)",
    "'stats ' || char(27) || '[2J' || char(27) || ']0;owned' || char(7)",
    "printf('%.301c', 'A')",
};

// Values that must be refused wherever a league keeps a name, a text or a file's bytes.
bool mustBeRefused(const Column& c, const std::string& value) {
  const std::string column = std::string(c.table) + "." + c.column;
  if (column == "changes.file") return true;
  if (column == "commits.what")
    return value.find("char(27)") != std::string::npos || value.find("301") != std::string::npos;
  if (column == "blobs.bytes") return value.starts_with("zeroblob");
  if (column == "commits.number") return true;
  return false;
}

TEST_F(HostileJournal, EveryColumnGivenEachHostileValueIsUsedSafelyOrRefusedInOneLine) {
  int tried = 0, refused = 0;
  for (const Column& c : kColumns) {
    for (const char* value : kHostileValues) {
      const std::string sql =
          std::string("UPDATE ") + c.table + " SET " + c.column + " = " + value + " WHERE " +
          c.where + ";" +
          // The latest commits not yet put in place: the start-up rolls
          // them forward from the journal's bytes.
          (std::string(c.table) == "applied" ? "" : "UPDATE applied SET through = 0;");
      for (const char* op : {"start-up", "history", "undo", "restore 1", "export", "check"}) {
        reset();
        std::string why;
        if (!tamper(folder, sql, &why)) break;  // a value the table's constraints refuse
        SCOPED_TRACE(std::string(c.table) + "." + c.column + " = " + value + ", " + op);
        Ran r{};
        const std::string o = op;
        if (o == "start-up") {
          r = startUp(folder);
        } else if (o == "restore 1") {
          r = commandLine(folder, {"restore", "1"});
        } else if (o == "export") {
          r = commandLine(folder, {"export", root.path() + "/export"});
          fs::remove_all(root.path() + "/export");
        } else if (o == "check") {
          r = commandLine(folder, {"journal", "check"});
        } else {
          r = commandLine(folder, {o});
        }
        ++tried;
        EXPECT_EQ(outside(), outsideBefore) << "something outside the folder changed";
        EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
        // The journal refused: one line, the files as they were. Any other refusal (the run
        // left with an entry stops undo and restore) is one line too. A journal used gives
        // the files only bytes it holds, and a value that must be refused never is used.
        const bool journalRefused = r.err.find("cannot be trusted") != std::string::npos;
        if (journalRefused) {
          ++refused;
          EXPECT_EQ(r.status, kExitFailure);
          EXPECT_TRUE(oneClearLine(r.err)) << r.err;
          EXPECT_EQ(dataFiles(folder), before);
        } else {
          EXPECT_FALSE(mustBeRefused(c, value)) << "used: " << r.out << r.err;
          if (r.status != kExitSuccess) {
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
          }
        }
      }
    }
  }
  std::printf("hostile journals: %d runs, %d refused in one line\n", tried, refused);
  // The figures the README gives: every column of the six tables, 13 values, 6 ways in; the
  // values a table's own constraints let through are tried (at least 900 runs), and most of
  // them refused.
  EXPECT_EQ(std::size(kColumns), 18u);
  EXPECT_EQ(std::size(kHostileValues), 13u);
  EXPECT_GE(tried, 900);
  EXPECT_GE(refused, 650);
}

// A row naming a path outside the folder is never written or removed, by any way in.
TEST_F(HostileJournal, ARowNamingAPathOutsideTheFolderIsRefusedBeforeAnythingIsApplied) {
  for (const char* name : {"../victim", "../created", "/tmp/league-hostile-x"}) {
    SCOPED_TRACE(name);
    reset();
    ASSERT_TRUE(tamper(folder, std::string("UPDATE changes SET file = '") + name +
                                   "' WHERE commit_number = 3 AND file = 'DAILYTOT.TMP';"
                                   "UPDATE changes SET blob = NULL WHERE file = '" +
                                   name + "'; UPDATE applied SET through = 0;"));
    const Ran start = startUp(folder);
    EXPECT_EQ(start.status, 1);
    EXPECT_NE(start.err.find("names the file"), std::string::npos) << start.err;
    for (std::vector<std::string> words :
         {std::vector<std::string>{"undo"}, {"restore", "2"}, {"history"}}) {
      const Ran r = commandLine(folder, words);
      EXPECT_EQ(r.status, kExitFailure);
      EXPECT_TRUE(oneClearLine(r.err)) << r.err;
    }
    EXPECT_EQ(outside(), outsideBefore);
    EXPECT_FALSE(fs::exists(root.path() + "/created"));
    EXPECT_EQ(dataFiles(folder), before);
  }
}

// Another program's SQLite file is refused by the start-up and the commands alike, and is
// never given the league's tables.
TEST_F(HostileJournal, AForeignSqliteFileIsRefusedAndGivenNoTables) {
  fs::remove(folder + "/LEAGUE.DB");
  ASSERT_TRUE(tamper(folder, "CREATE TABLE notes(x); INSERT INTO notes VALUES('mine');"));
  for (int i = 0; i < 2; ++i) {
    const Ran r = i == 0 ? startUp(folder) : commandLine(folder, {"undo"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("another program's SQLite file"), std::string::npos) << r.err;
    EXPECT_TRUE(oneClearLine(r.err)) << r.err;
  }
  for (const char* command : {"history", "export"}) {
    const Ran r = commandLine(folder, {command, root.path() + "/export"});
    EXPECT_NE(r.status, kExitSuccess);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder + "/LEAGUE.DB").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT group_concat(name) FROM sqlite_schema", -1, &s, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), "notes");
  sqlite3_finalize(s);
  sqlite3_close(db);
  EXPECT_EQ(dataFiles(folder), before);
}

// A format this program does not know, a damaged page: one line, the files as they were.
TEST_F(HostileJournal, AnUnknownFormatOrADamagedFileIsOneLineWithTheWayOut) {
  ASSERT_TRUE(tamper(folder, "PRAGMA user_version = 7;"));
  Ran r = startUp(folder);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("its format is 7"), std::string::npos) << r.err;
  EXPECT_TRUE(oneClearLine(r.err)) << r.err;

  reset();
  // Pages of the file overwritten with garbage past its header.
  {
    std::fstream f(folder + "/LEAGUE.DB", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(4096);
    const std::string garbage(8192, '\x5a');
    f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
  }
  r = startUp(folder);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(oneClearLine(r.err)) << r.err;
  const Ran check = commandLine(folder, {"journal", "check"});
  EXPECT_EQ(check.status, kExitFailure);
  EXPECT_TRUE(oneClearLine(check.err)) << check.err;
  EXPECT_EQ(dataFiles(folder), before);
}

// `journal rebuild` keeps the damaged journal aside and starts a new one with every earlier
// commit still readable, then the files as they are; the league goes on from there.
TEST_F(HostileJournal, RebuildKeepsTheDamagedFileAsideAndCopiesEveryCommitThatCanBeRead) {
  ASSERT_TRUE(tamper(folder,
                     "UPDATE commits SET time = 1000000000 WHERE number = 1;"
                     "UPDATE commits SET what = 'x' || char(27) WHERE number = 2;"));
  EXPECT_EQ(commandLine(folder, {"journal", "check"}).status, kExitFailure);
  const Ran r = commandLine(folder, {"journal", "rebuild"});
  ASSERT_EQ(r.status, kExitSuccess) << r.err;
  EXPECT_NE(r.out.find("the old journal is kept as LEAGUE.DB.damaged-"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("copied 2 earlier commits (1 could not be read whole); commit 3 holds the "
                       "files as they are"),
            std::string::npos)
      << r.out;
  int kept = 0;
  for (const auto& e : fs::directory_iterator(folder))
    if (const std::string name = e.path().filename().string();
        name.starts_with("LEAGUE.DB.damaged-") && !name.ends_with("-wal") &&
        !name.ends_with("-shm"))
      ++kept;
  EXPECT_EQ(kept, 1);
  const Ran check = commandLine(folder, {"journal", "check"});
  EXPECT_EQ(check.status, kExitSuccess) << check.err;
  EXPECT_EQ(check.out, "LEAGUE.DB: sound, 3 commits\n");
  EXPECT_EQ(dataFiles(folder), before);
  std::unique_ptr<Journal> j = Journal::openForReading(folder);
  EXPECT_EQ(j->latestState(), before);
  const std::vector<CommitInfo> history = j->history();
  ASSERT_EQ(history.size(), 3u);
  // The copied commits keep what they said and when; the last one is the files as they are.
  EXPECT_EQ(history[0].what, "new year");
  EXPECT_EQ(history[0].unixTime, 1000000000);
  EXPECT_EQ(history[1].what, "stats JUNE 5");
  EXPECT_EQ(history[2].what, "journal rebuilt from the files as they were");
  EXPECT_EQ(startUp(folder).status, 0);
}

// The commit numbers read in order, what a commit says within bounds: `history` prints
// nothing of a journal raw, and the checks hold for what the league itself writes.
TEST_F(HostileJournal, HistoryOfASoundJournalShowsItAndCheckCallsItSound) {
  const Ran r = commandLine(folder, {"history"});
  EXPECT_EQ(r.status, kExitSuccess) << r.err;
  const Ran check = commandLine(folder, {"journal", "check"});
  EXPECT_EQ(check.out, "LEAGUE.DB: sound, 3 commits\n");
}

}  // namespace
}  // namespace league::testing
