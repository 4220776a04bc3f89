// Reading needs no writing: history, export, print daily, import --dry-run and journal check
// as a user who cannot write the league's folder (555, its files 444), with the journal as a
// finished program leaves it, as a killed one leaves it (its log and index beside it), and with
// its log but no index; each gives the latest commit and leaves the folder as it was. The
// console program's start-up there refuses a damaged journal as anywhere.
#include <gtest/gtest.h>
#include <sys/stat.h>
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
#include "menu/master_files.h"
#include "support/child_process.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"

namespace league::testing {
namespace {

namespace fs = std::filesystem;

const OwnerRecord kAble{1, "ABLE", "555-1111", "ACES", 100};
const PlayerRecord kJones{1, "R", "JONES", "BOSTON RED SOX", 3, 5, 7, 1, 0, 20, 50};
const char kDay[] = "team,player,ab,r,h,rbi,hr,bb\nBOSTON RED SOX,JONES,4,1,2,3,1,0\n";

struct Ran {
  int status;
  std::string out;
  std::string err;
};

Ran commandLine(const std::string& folder, std::vector<std::string> words) {
  words.insert(words.begin(), {"-C", folder});
  std::ostringstream out, err;
  const int status = runCommandLine(
      words, commandTable(), [] { return 99; }, out, err);
  return {status, out.str(), err.str()};
}

std::map<std::string, std::string> folderBytes(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(folder)) {
    std::ifstream in(e.path(), std::ios::binary);
    files[e.path().filename()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

class ReadOnlyPlaces : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(folder);
    fs::create_directory(out);
    OwnerTable owners;
    owners[1] = kAble;
    PlayerTable players;
    players[1] = kJones;
    std::ofstream(folder + "/OWNERMAS", std::ios::binary) << ownerFileBytes(owners, 1);
    std::ofstream(folder + "/TMPLAYER", std::ios::binary)
        << playerFileBytes(players, 1, Split::kEntry);
    std::ofstream(root.path() + "/day.csv") << kDay;
    const Ran r = commandLine(folder, {"import", root.path() + "/day.csv", "--date", "JUNE 5"});
    ASSERT_EQ(r.status, kExitSuccess) << r.err;
    latest = Journal::openForReading(folder)->latestNumber();
    ASSERT_GT(latest, 0);
  }
  void TearDown() override {
    ::chmod(folder.c_str(), 0755);
    ::chmod(root.path().c_str(), 0700);
  }
  // The folder and its files as another user's: 555 and 444, the way to it open.
  void protect() {
    for (const auto& e : fs::directory_iterator(folder)) ::chmod(e.path().c_str(), 0444);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    ASSERT_EQ(::chmod(root.path().c_str(), 0755), 0);
    ASSERT_EQ(::chown(out.c_str(), kUnprivilegedId, kUnprivilegedId), 0);
    ASSERT_EQ(::chown((root.path() + "/day.csv").c_str(), kUnprivilegedId, kUnprivilegedId), 0);
  }
  // Every reading command, as the unprivileged user, gives the latest commit.
  void everyReaderWorks() {
    const auto before = folderBytes(folder);
    const std::int64_t expected = latest;
    const std::string f = folder, o = out, csv = root.path() + "/day.csv";
    const ChildEnd end = runInChild(
        [&] {
          ScopedEnvironment printer("LEAGUE_PRINTER", "/dev/null");
          Ran r = commandLine(f, {"history"});
          EXPECT_EQ(r.status, kExitSuccess) << r.err;
          EXPECT_NE(r.out.find("\n" + std::string(expected < 10 ? "   " : "  ") +
                               std::to_string(expected) + "  "),
                    std::string::npos)
              << r.out;
          r = commandLine(f, {"export", o});
          EXPECT_EQ(r.status, kExitSuccess) << r.err;
          EXPECT_NE(r.out.find("(commit " + std::to_string(expected) + ")"), std::string::npos)
              << r.out;
          r = commandLine(f, {"print", "daily"});
          EXPECT_EQ(r.status, kExitSuccess) << r.err;
          r = commandLine(f, {"import", csv, "--date", "JUNE 6", "--dry-run"});
          EXPECT_EQ(r.status, kExitSuccess) << r.err;
          r = commandLine(f, {"journal", "check"});
          EXPECT_EQ(r.status, kExitSuccess) << r.err;
          EXPECT_EQ(r.out, "LEAGUE.DB: sound, " + std::to_string(expected) + " commits\n");
        },
        {.asUser = true});
    EXPECT_TRUE(end.passed()) << end.describe();
    EXPECT_EQ(folderBytes(folder), before) << "the folder changed";
  }

  TempDir root;
  std::string folder = root.path() + "/league";
  std::string out = root.path() + "/out";
  std::int64_t latest = 0;
};

TEST_F(ReadOnlyPlaces, EveryReaderWorksInAFolderItCannotWrite) {
  protect();
  everyReaderWorks();
}

// A program killed after its commit leaves the journal's log with commits in it, and its
// index: they are read, and the latest commit is the one in the log.
TEST_F(ReadOnlyPlaces, EveryReaderSeesTheCommitsStillInTheLog) {
  for (bool withIndex : {true, false}) {
    SCOPED_TRACE(withIndex ? "log and index" : "log without its index");
    std::unique_ptr<Journal> j = Journal::openForWriting(folder);
    j->record({{"owner entry",
                {{"OWNERMAS", "1,\"ABLE\",\"555\",\"ACES\",100\r\n0,\"\",\"\",\"\",0\r\n"}}}});
    j->markApplied();
    latest = j->latestNumber();
    // Copied while the writer still holds them, as a kill would leave them.
    const std::string keep = root.path() + "/keep";
    fs::create_directory(keep);
    for (const char* suffix : {"", "-wal", "-shm"})
      fs::copy_file(folder + "/LEAGUE.DB" + suffix, keep + "/LEAGUE.DB" + suffix,
                    fs::copy_options::overwrite_existing);
    j.reset();
    for (const char* suffix : {"", "-wal", "-shm"}) {
      fs::remove(folder + "/LEAGUE.DB" + suffix);
      if (withIndex || std::string(suffix) != "-shm")
        fs::copy_file(keep + "/LEAGUE.DB" + suffix, folder + "/LEAGUE.DB" + suffix);
    }
    fs::remove_all(keep);
    ASSERT_GT(fs::file_size(folder + "/LEAGUE.DB-wal"), 0u);
    std::ofstream(folder + "/OWNERMAS", std::ios::binary)
        << "1,\"ABLE\",\"555\",\"ACES\",100\r\n0,\"\",\"\",\"\",0\r\n";
    protect();
    everyReaderWorks();
    TearDown();
    for (const auto& e : fs::directory_iterator(folder)) ::chmod(e.path().c_str(), 0644);
  }
}

// The console program opens such a folder for looking only; a damaged journal there is
// refused at its start-up as anywhere, in one line.
TEST_F(ReadOnlyPlaces, TheStartUpRefusesADamagedJournalItCannotWrite) {
  {
    std::fstream f(folder + "/LEAGUE.DB", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(0);
    f.write("NOT A DATABASE AT ALL", 21);
  }
  protect();
  const std::string f = folder;
  const ChildEnd end = runInChild(
      [&] {
        PosixFileStore store(f);
        try {
          startJournal(f, store);
          ADD_FAILURE() << "a damaged journal was opened";
        } catch (const JournalDamaged& e) {
          EXPECT_NE(std::string(e.what()).find("LEAGUE.DB cannot be trusted"), std::string::npos)
              << e.what();
        }
      },
      {.asUser = true});
  EXPECT_TRUE(end.passed()) << end.describe();
}

}  // namespace
}  // namespace league::testing
