// What the journal keeps whatever happens around it: undo and restore never throw away a run's
// typed entries or a league that predates the journal; bytes edited by hand are recorded
// before the roll-forward replaces them; a run is offered only when it has entries and the
// league is as it began; the run log outlives being cut short and a file-size limit; every
// file made in the folder is its owner's, with the league's mode; a bad cell is quoted short
// and escaped; an export with a link among its targets replaces nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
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
#include "printer/printer_ports.h"
#include "support/child_process.h"
#include "support/raised_number.h"
#include "support/temp_dir.h"

namespace league::testing {
namespace {

namespace fs = std::filesystem;

const std::string kEmptyOwners = "0,\"\",\"\",\"\",0\r\n";
const std::string kEmptyPlayers = "0,\"\",\"\",\"\",0,0,0,0,0,0,0\r\n";
const std::string kOneOwner = "1,\"SMITH\",\"555\",\"SLUGGERS\",0\r\n" + kEmptyOwners;
const std::string kEntry = "1,\"P\",\"PITCHING STAFF\",\"ATLANTA BRAVES\"\r\n1,3,0,0,2,5,24\r\n";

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

using Files = std::map<std::string, std::optional<std::string>>;
Files dataFiles(const TempDir& dir) {
  Files files;
  for (const std::string& name : journalledFileNames()) files[name] = dir.read(name);
  return files;
}

// ---- undo and restore keep what is typed -----------------------------------------------

// A program killed after one entry of its run: the entry is only in the run log. Undo and
// restore would make the run's league another, so they wait for the run, as import does.
TEST(UndoAndRestore, AreRefusedWhileARunHasEntriesAndTheRunIsStillOffered) {
  TempDir dir;
  ASSERT_GT(commitChanges(dir.path(), CommitName::read("new year"),
                          {{"OWNERMAS", kEmptyOwners}, {"TMPLAYER", kEmptyPlayers}}),
            0);
  ASSERT_GT(commitChanges(dir.path(), CommitName::read("owner entry"), {{"OWNERMAS", kOneOwner}}),
            0);
  {
    std::unique_ptr<Journal> j = Journal::openForWriting(dir.path());
    j->startRun("JUNE 5");
    j->addRunEntry(kEntry);
  }  // killed: the entry is in the run log only
  const Files before = dataFiles(dir);
  for (std::vector<std::string> words : {std::vector<std::string>{"undo"}, {"restore", "1"}}) {
    const Ran r = commandLine(dir.path(), words);
    EXPECT_EQ(r.status, kExitFailure) << words[0];
    EXPECT_NE(r.err.find("the stats-entry run of \"JUNE 5\" was left unfinished: go on with it "
                         "or drop it at main-menu item 6"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(dataFiles(dir), before);
  }
  std::optional<UnfinishedRun> run = Journal::openForReading(dir.path())->continuableRun();
  ASSERT_TRUE(run);
  EXPECT_EQ(run->entries, std::vector<std::string>{kEntry});
}

// A league that was there before its journal: its first commit is the league as found, and
// nothing before it is known. Undoing it would remove the league's files.
TEST(UndoAndRestore, TheFirstCommitOfALeagueOlderThanItsJournalCannotBeUndone) {
  TempDir dir;
  dir.write("OWNERMAS", kOneOwner);
  dir.write("TMPLAYER", kEmptyPlayers);
  recoverFolder(dir.path());
  const Files before = dataFiles(dir);
  const Ran r = commandLine(dir.path(), {"undo"});
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_EQ(r.err,
            "league: nothing to undo: commit 1 is the league as it was when its journal began, "
            "and nothing before it is known\n");
  EXPECT_EQ(dataFiles(dir), before);
  EXPECT_TRUE(dir.read("OWNERMAS"));
}

// ---- nothing is overwritten unrecorded -------------------------------------------------

// Killed in a stats run, TMSTATS.TMP edited by hand, started again: the edited bytes are a
// commit before the roll-forward puts the journal's bytes back, and can be restored.
TEST(RollForward, BytesEditedByHandAreRecordedBeforeTheyAreReplaced) {
  for (bool unappliedCommit : {false, true}) {
    SCOPED_TRACE(unappliedCommit ? "a commit not yet put in place" : "a run left unfinished");
    TempDir dir;
    ASSERT_GT(commitChanges(dir.path(), CommitName::read("new year"),
                            {{"OWNERMAS", kOneOwner}, {"TMPLAYER", kEmptyPlayers}}),
              0);
    dir.write("TMSTATS.TMP", "old day\r\n");
    recoverFolder(dir.path());
    {
      std::unique_ptr<Journal> j = Journal::openForWriting(dir.path());
      if (unappliedCommit) {
        // Recorded, then killed before TMSTATS.TMP was written.
        j->record({{"stats JUNE 5", {{"TMSTATS.TMP", "journal's day\r\n"}}}});
      } else {
        j->startRun("JUNE 5");
        j->addRunEntry(kEntry);
      }
    }
    dir.write("TMSTATS.TMP", "EDITED BY HAND\r\n");
    recoverFolder(dir.path());
    EXPECT_EQ(dir.read("TMSTATS.TMP"), unappliedCommit ? "journal's day\r\n" : "old day\r\n");
    const std::vector<CommitInfo> history = Journal::openForReading(dir.path())->history();
    ASSERT_GE(history.size(), 2u);
    const CommitInfo& outside = history[history.size() - 2];
    EXPECT_EQ(outside.what, "changed outside the program");
    EXPECT_EQ(outside.files, std::vector<std::string>{"TMSTATS.TMP"});
    EXPECT_EQ(Journal::openForReading(dir.path())->stateAfter(outside.number)["TMSTATS.TMP"],
              "EDITED BY HAND\r\n");
    const Ran r = commandLine(dir.path(), {"journal", "check"});
    EXPECT_EQ(r.status, kExitSuccess) << r.err;
  }
}

// ---- no phantom runs -------------------------------------------------------------------

// A run refused while the league was loaded has no entry: it is not offered. Nor is a run on
// a league whose files changed since it began.
TEST(PhantomRun, IsNeverOfferedOnlyARunWithEntriesOnTheLeagueItBeganOn) {
  TempDir dir;
  ASSERT_GT(commitChanges(dir.path(), CommitName::read("new year"),
                          {{"OWNERMAS", kOneOwner}, {"TMPLAYER", kEmptyPlayers}}),
            0);
  Journal::openForWriting(dir.path())->startRun("JUNE 5");
  PosixFileStore files(dir.path());
  {
    std::unique_ptr<JournalFileStore> store = startJournal(dir.path(), files);
    EXPECT_FALSE(store->unfinishedRun()) << "a run with no entry was offered";
    store->finishSession();
  }
  {
    std::unique_ptr<Journal> j = Journal::openForWriting(dir.path());
    j->startRun("JUNE 5");
    j->addRunEntry(kEntry);
    j->foldRunLog();
  }
  {
    std::unique_ptr<JournalFileStore> store = startJournal(dir.path(), files);
    EXPECT_TRUE(store->unfinishedRun()) << "a run with an entry";
    fs::remove(dir.file("TMPLAYER"));
    EXPECT_FALSE(store->unfinishedRun()) << "offered on a league whose TMPLAYER has gone";
    store->finishSession();
  }
}

// ---- no death by signal ----------------------------------------------------------------

std::vector<std::string> runEntries(const TempDir& dir) {
  std::optional<UnfinishedRun> run = Journal::openForReading(dir.path())->unfinishedRun();
  return run ? run->entries : std::vector<std::string>{};
}

// The run log cut to nothing while the run goes on: the next entry is written, and every entry
// finished before it is still kept.
TEST(RunLogCutShort, KeepsEveryEntryAndRaisesNoSignal) {
  TempDir dir;
  std::unique_ptr<Journal> j = Journal::openForWriting(dir.path());
  j->record({{"new year", {{"OWNERMAS", kOneOwner}}}});
  j->startRun("JUNE 5");
  for (int n = 0; n < 3; ++n) j->addRunEntry(kEntry + std::to_string(n));
  for (off_t length : {off_t{0}, off_t{100}}) {
    ASSERT_EQ(::truncate((dir.path() + "/LEAGUE.DB-run").c_str(), length), 0);
    j->addRunEntry("after " + std::to_string(length));
  }
  const std::vector<std::string> kept = runEntries(dir);
  ASSERT_EQ(kept.size(), 5u);
  EXPECT_EQ(kept[0], kEntry + "0");
  EXPECT_EQ(kept[4], "after 100");
}

// Under a file-size limit the run log meets the full disk: error 61, never SIGXFSZ.
TEST(RunLogUnderAFileSizeLimit, IsTheFullDisk) {
  TempDir dir;
  Journal::openForWriting(dir.path())->record({{"new year", {{"OWNERMAS", kOneOwner}}}});
  const std::string folder = dir.path();
  Journal::openForWriting(dir.path())->checkpoint();
  // Room for the journal's own work (each file's size is limited), not for the run log's
  // first allocation.
  const auto journalSize = static_cast<rlim_t>(fs::file_size(dir.file("LEAGUE.DB")));
  ASSERT_LT(journalSize + 16 * 1024, RunLog::kFirstSize);
  const ChildEnd end = runInChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);  // as the program does
    rlimit limit{RunLog::kFirstSize - 4096, RunLog::kFirstSize - 4096};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    EXPECT_EQ(raisedNumber([&] { Journal::openForWriting(folder)->startRun("JUNE 5"); }),
              kErrDiskFull);
  });
  EXPECT_TRUE(end.passed()) << end.describe();
}

// ---- the folder's owner stays its owner -----------------------------------------------

// Root opening another user's league: every file it makes there is that user's, with the mode
// of the league's files; where the league has none yet, 0600.
TEST(FilesMadeInTheFolder, AreTheFoldersOwnersWithTheLeaguesMode) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  for (mode_t mode : {mode_t{0640}, mode_t{0}}) {
    SCOPED_TRACE(mode ? "files of 0640" : "no files yet");
    TempDir dir;
    ASSERT_EQ(::chown(dir.path().c_str(), kUnprivilegedId, kUnprivilegedId), 0);
    if (mode) {
      dir.write("OWNERMAS", kOneOwner);
      ASSERT_EQ(::chown(dir.file("OWNERMAS").c_str(), kUnprivilegedId, kUnprivilegedId), 0);
      ASSERT_EQ(::chmod(dir.file("OWNERMAS").c_str(), mode), 0);
    }
    const mode_t expected = mode ? mode : 0600;
    {
      PosixFileStore files(dir.path());
      std::unique_ptr<JournalFileStore> store = startJournal(dir.path(), files);
      store->begin(CommitName::menuItem("owner entry"));
      auto w = store->rewrite("DAILYTOT.TMP");
      w->write("\"JUNE 5\"\r\n");
      w->commit();
      store->end();
      store->startRun("JUNE 6");
      store->addRunEntry(kEntry);
      {
        // The printer's file, as the program makes it in the league's folder (its working
        // folder).
        char cwd[4096];
        ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
        ASSERT_EQ(::chdir(dir.path().c_str()), 0);
        std::unique_ptr<PrinterPort> port =
            makePrinterPort(nullptr, [](int fd) { return takeFolderLook(fd, "."); });
        port->send('x');
        port->endJob();
        ASSERT_EQ(::chdir(cwd), 0);
        ASSERT_TRUE(dir.read("PRINTER.TXT"));
      }
      std::unique_ptr<FileWriter> copy = files.rewrite("OWNERMAS.BAK");
      copy->write("copy");
      copy->commit();
      for (const auto& e : fs::directory_iterator(dir.path())) {
        struct stat st {};
        ASSERT_EQ(::lstat(e.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, kUnprivilegedId) << e.path();
        EXPECT_EQ(st.st_gid, kUnprivilegedId) << e.path();
        EXPECT_EQ(st.st_mode & 0777, expected) << e.path();
      }
      store->finishSession();
    }
  }
}

// ---- commands never hang and never lie ------------------------------------------------

// A bad cell of a megabyte: the message quotes 40 bytes of it (control bytes, which the CSV
// reader refuses before, would be escaped).
TEST(ImportMessages, QuoteAtMostFortyBytesOfABadCellEscaped) {
  TempDir dir, day;
  OwnerTable owners;
  owners[1] = {1, "ABLE", "555", "ACES", 0};
  PlayerTable players;
  players[1] = {1, "R", "JONES", "BOSTON RED SOX", 0, 0, 0, 0, 0, 0, 0};
  dir.write("OWNERMAS", ownerFileBytes(owners, 1));
  dir.write("TMPLAYER", playerFileBytes(players, 1, Split::kEntry));
  const std::string cell = "ABC" + std::string(1 << 20, '9') + "x";
  day.write("day.csv", "team,player,h\nBOSTON RED SOX,JONES,\"" + cell + "\"\n");
  const Ran r = commandLine(dir.path(), {"import", day.file("day.csv"), "--date", "JUNE 5"});
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_LT(r.err.size(), 200u) << r.err.substr(0, 300);
  EXPECT_NE(r.err.find("\"ABC" + std::string(37, '9') + "\" (1048580 bytes, cut short)"),
            std::string::npos)
      << r.err.substr(0, 300);
}

// A link among an export's targets refuses the whole export before any file is replaced.
TEST(Export, ALinkAmongItsTargetsReplacesNothing) {
  TempDir dir, out, elsewhere;
  ASSERT_GT(commitChanges(dir.path(), CommitName::read("new year"),
                          {{"OWNERMAS", kOneOwner}, {"TMPLAYER", kEmptyPlayers}}),
            0);
  for (const char* name : {"standings.csv", "players.csv", "days.csv", "league.json"})
    out.write(name, "old");
  elsewhere.write("page", "not the export's");
  fs::create_symlink(elsewhere.file("page"), out.file("index.html"));
  const Ran r = commandLine(dir.path(), {"export", out.path()});
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_NE(r.err.find("index.html is not a plain file"), std::string::npos) << r.err;
  for (const char* name : {"standings.csv", "players.csv", "days.csv", "league.json"})
    EXPECT_EQ(out.read(name), "old") << name;
  EXPECT_EQ(elsewhere.read("page"), "not the export's");
}

}  // namespace
}  // namespace league::testing
