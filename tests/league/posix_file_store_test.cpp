/*
 * Runs the file store and the folder lock against a real temporary folder, checking file contents,
 * permissions, directory listings and error numbers. A rewrite gathers its bytes in a file with
 * .tmp added to the name; finish leaves the old file standing, and commit puts the new one in its
 * place. An append has no such stage and changes the file at once. The lock is taken on the
 * folder, apart from the store, and lasts until it is released or its object ends. Cases that
 * depend on permissions or on a second program run in a child process.
 */
#include "league/posix_file_store.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "console/league_error.h"
#include "gtest/gtest.h"
#include "league/folder_lock.h"
#include "support/child_process.h"
#include "support/raised_number.h"
#include "support/temp_dir.h"

namespace league {
namespace {

using testing::ChildEnd;
using testing::runInChild;

using Names = std::vector<std::string>;

// The error number an action raises, or 0 when it raises none.
mode_t modeOf(const std::string& path) {
  // The braces zero the structure, so a failed stat gives mode 0 and a recorded failure instead of
  // stray memory.
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  // st_mode also holds the file type; the mask keeps the permission bits and the set-id and sticky
  // bits.
  return st.st_mode & 07777;
}

TEST(FileErrorNumberTest, MapsErrnoToTheSystemsNumbers) {
  struct Case {
    int errnoValue;
    int number;
  };
  // Several causes share one number, while an errno with no counterpart is kept readable as 100
  // plus its value: EBADF, 9 on Linux, becomes 109.
  const std::vector<Case> cases = {
      {ENOENT, kErrFileNotFound},    {ENOSPC, kErrDiskFull},       {EDQUOT, kErrDiskFull},
      {EROFS, kErrWriteProtected},   {EACCES, kErrWriteProtected}, {EPERM, kErrWriteProtected},
      {EIO, kErrDiskNotReady},       {ENXIO, kErrDiskNotReady},    {ENODEV, kErrDiskNotReady},
      {ENOMEDIUM, kErrDiskNotReady}, {EBADF, 100 + EBADF},         {EEXIST, 100 + EEXIST},
      {EISDIR, 100 + EISDIR},        {EFBIG, kErrDiskFull},        {EINVAL, 100 + EINVAL},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fileErrorNumber(c.errnoValue), c.number) << "errno " << c.errnoValue;
  }
}

class PosixFileStoreTest : public ::testing::Test {
 protected:
  TempDir dir;
  PosixFileStore store{dir.path()};
};

TEST_F(PosixFileStoreTest, ReadAllOfAMissingFileRaises53) {
  EXPECT_EQ(raisedNumber([&] { store.readAll("OWNERMAS"); }), kErrFileNotFound);
}

TEST_F(PosixFileStoreTest, ReadAllReturnsEveryByte) {
  // Larger than one read, and not a multiple of it, with bytes a text read would change.
  std::string bytes;
  // Since 7 and 256 have no common factor, any 256 bytes in a row hold every byte value once.
  for (int i = 0; i < 200003; ++i) bytes.push_back(static_cast<char>(i * 7 % 256));
  // The length is given because the text contains a zero byte, at which a plain C string would
  // end.
  bytes += std::string("\r\n\0\x1a\xff", 5);
  dir.write("TMPLAYER", bytes);
  EXPECT_EQ(store.readAll("TMPLAYER"), bytes);
  dir.write("EMPTY", "");
  EXPECT_EQ(store.readAll("EMPTY"), "");
}

TEST_F(PosixFileStoreTest, ExistsSeesOnlyFilesThatAreThere) {
  EXPECT_FALSE(store.exists("OWNERMAS"));
  dir.write("OWNERMAS", "x");
  EXPECT_TRUE(store.exists("OWNERMAS"));
  EXPECT_FALSE(store.exists("OWNERMAS.tmp"));
}

TEST_F(PosixFileStoreTest, CommittedRewriteReplacesTheBytesAndKeepsTheOldMode) {
  // Mode 0444 covers a file that is itself read-only: it is replaced as a whole, not opened for
  // writing, and stays read-only afterwards.
  for (mode_t mode : {0600, 0640, 0444}) {
    SCOPED_TRACE(mode);
    dir.write("OWNERMAS", "old contents, longer than the new ones\n");
    ASSERT_EQ(::chmod(dir.file("OWNERMAS").c_str(), mode), 0);
    auto writer = store.rewrite("OWNERMAS");
    writer->write("new ");
    // An empty write must neither raise an error nor end the rewrite.
    writer->write("");
    writer->write("bytes\n");
    writer->commit();
    EXPECT_EQ(dir.read("OWNERMAS"), "new bytes\n");
    EXPECT_EQ(modeOf(dir.file("OWNERMAS")), mode);
    EXPECT_EQ(dir.listing(), Names{"OWNERMAS"});
  }
}

// A file new to the folder takes the mode of the league's files, whatever the umask; 0600
// where there are none, since OWNERMAS holds telephone numbers.
TEST_F(PosixFileStoreTest, ANewFileTakesTheModeOfTheLeaguesFilesOr0600) {
  // With a umask of 0 nothing is masked off, so the 0600 found below has to come from the store.
  // The umask belongs to the whole process and is therefore put back before the checks.
  const mode_t saved = ::umask(0);
  auto writer = store.rewrite("DAILYTOT.TMP");
  writer->write("1\n");
  writer->commit();
  EXPECT_EQ(dir.read("DAILYTOT.TMP"), "1\n");
  EXPECT_EQ(modeOf(dir.file("DAILYTOT.TMP")), 0600u);
  // DAILYTOT.TMP is now the file already in the folder, and both a rewrite and an append of a new
  // name must copy its 0640.
  ASSERT_EQ(::chmod(dir.file("DAILYTOT.TMP").c_str(), 0640), 0);
  writer = store.rewrite("OWNERMAS");
  writer->write("x\n");
  writer->commit();
  store.append("PRINTER.TXT")->commit();
  ::umask(saved);
  EXPECT_EQ(modeOf(dir.file("OWNERMAS")), 0640u);
  EXPECT_EQ(modeOf(dir.file("PRINTER.TXT")), 0640u);
}

TEST_F(PosixFileStoreTest, OldFileStaysUntilCommitWhileTheNewBytesGoStraightToTheTemporary) {
  dir.write("OWNERMAS", "old");
  auto writer = store.rewrite("OWNERMAS");
  writer->write("new");
  // The bytes are in the temporary before finish is called, so a write is not held back in the
  // writer's memory.
  EXPECT_EQ(dir.read("OWNERMAS.tmp"), "new");
  writer->finish();
  EXPECT_EQ(dir.read("OWNERMAS"), "old");
  writer->commit();
  EXPECT_EQ(dir.read("OWNERMAS"), "new");
  EXPECT_EQ(dir.listing(), Names{"OWNERMAS"});
}

TEST_F(PosixFileStoreTest, RewriteEndedBeforeCommitLeavesTheOldFileAndNoTemporary) {
  struct Case {
    const char* name;
    bool finished;
  };
  for (const Case& c : {Case{"after writing", false}, Case{"after finishing", true}}) {
    SCOPED_TRACE(c.name);
    dir.write("TMPLAYER", "old\0bytes");
    {
      auto writer = store.rewrite("TMPLAYER");
      writer->write("new bytes that are never committed");
      // The writer ends at the closing brace, and its destructor has to remove the temporary
      // whether or not finish was called.
      if (c.finished) writer->finish();
    }
    EXPECT_EQ(dir.read("TMPLAYER"), "old\0bytes");
    EXPECT_EQ(dir.listing(), Names{"TMPLAYER"});
  }
}

// The writer is an unnamed temporary object, destroyed at the end of the statement that writes to
// it.
TEST_F(PosixFileStoreTest, RewriteOfANewFileEndedBeforeCommitLeavesNothing) {
  { store.rewrite("TMSTATS.TMP")->write("never committed"); }
  EXPECT_EQ(dir.listing(), Names{});
}

// A write the file system refuses, here for passing the process's file size limit.
class FileSizeLimit {
 public:
  // Passing the limit normally kills the process with SIGXFSZ; with the signal ignored, write
  // fails with EFBIG instead and the store can report it.
  explicit FileSizeLimit(rlim_t bytes) {
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    // Lowering the soft limit alone leaves the hard one as it was, so an unprivileged process can
    // raise it again in the destructor.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit goes back up before the signal gets its old handler, so there is no moment at which
  // the low limit could kill the process.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  void (*oldHandler_)(int);
};

TEST_F(PosixFileStoreTest, FailedWriteRaisesItsNumberAndLeavesTheOldFileAndNoTemporary) {
  dir.write("OWNERMAS", "the old master file");
  auto writer = store.rewrite("OWNERMAS");
  int number;
  {
    // The 10000 bytes cannot fit under 4096, so the write may get partway before it fails. The
    // inner block lifts the limit before the checks, which may themselves write output.
    FileSizeLimit limit(4096);
    number = raisedNumber([&] { writer->write(std::string(10000, 'x')); });
  }
  // A file-size limit is the full disk (SIGXFSZ is ignored).
  EXPECT_EQ(number, kErrDiskFull);
  EXPECT_EQ(dir.read("OWNERMAS"), "the old master file");
  EXPECT_EQ(dir.listing(), Names{"OWNERMAS"});
  // The failed writer is closed: nothing more reaches the folder.
  EXPECT_EQ(raisedNumber([&] { writer->commit(); }), 100 + EBADF);
  EXPECT_EQ(dir.read("OWNERMAS"), "the old master file");
  EXPECT_EQ(dir.listing(), Names{"OWNERMAS"});
}

TEST_F(PosixFileStoreTest, TwoRewritesFinishedFirstAreCommittedTogether) {
  dir.write("OWNERMAS", "old owners");
  dir.write("TMPLAYER", "old players");
  auto owners = store.rewrite("OWNERMAS");
  auto players = store.rewrite("TMPLAYER");
  owners->write("new owners");
  players->write("new players");
  // Both files are finished before either is committed. Work that fails up to this point still
  // leaves the old pair standing, which keeps owners and players from different saves from being
  // mixed.
  owners->finish();
  players->finish();
  EXPECT_EQ(dir.read("OWNERMAS"), "old owners");
  EXPECT_EQ(dir.read("TMPLAYER"), "old players");
  owners->commit();
  players->commit();
  EXPECT_EQ(dir.read("OWNERMAS"), "new owners");
  EXPECT_EQ(dir.read("TMPLAYER"), "new players");
  EXPECT_EQ(dir.listing(), (Names{"OWNERMAS", "TMPLAYER"}));
}

TEST_F(PosixFileStoreTest, TemporaryLeftByAKilledProgramDoesNotBlockTheNextRewrite) {
  dir.write("OWNERMAS", "old");
  // The leftover is longer than the new contents, so any of its bytes that survived would show in
  // the comparison below.
  dir.write("OWNERMAS.tmp", "half a file from a killed save");
  auto writer = store.rewrite("OWNERMAS");
  writer->write("new");
  writer->commit();
  EXPECT_EQ(dir.read("OWNERMAS"), "new");
  EXPECT_EQ(dir.listing(), Names{"OWNERMAS"});
}

TEST_F(PosixFileStoreTest, RemoveStaleTemporariesRemovesOnlyTheTemporariesOfTheFilesNamed) {
  // The suffix is added to the full name, so the temporary of DAILYTOT.TMP is DAILYTOT.TMP.tmp.
  const Names stale = {"DAILYTOT.TMP.tmp", "OWNERMAS.tmp", "TMPLAYER.tmp", "TMSTATS.TMP.tmp"};
  // These are near misses: data files that themselves end in .TMP, a temporary of a name not
  // passed in, and names that differ in case. The list is in sorted order because it is compared
  // directly with the folder's listing.
  const Names kept = {"DAILYTOT.TMP", "OTHER.tmp",   "OWNERMAS",    "OWNERMAS.TMP",
                      "TMPLAYER",     "TMSTATS.TMP", "ownermas.tmp"};
  for (const auto& name : stale) dir.write(name, "stale");
  for (const auto& name : kept) dir.write(name, "kept");
  const Names told = {"DAILYTOT.TMP", "OWNERMAS", "TMPLAYER", "TMSTATS.TMP"};
  store.removeStaleTemporaries(told);
  EXPECT_EQ(dir.listing(), kept);
  for (const auto& name : kept) EXPECT_EQ(dir.read(name), "kept") << name;
  store.removeStaleTemporaries(told);  // nothing left to remove is no error
  EXPECT_EQ(dir.listing(), kept);
}

TEST_F(PosixFileStoreTest, WriteProtectedFolderRaises70AndChangesNothing) {
  dir.write("OWNERMAS", "old");
  // Root writes into any folder: the folder's owner, once root has let go, cannot.
  ChildEnd end = runInChild(
      [&] {
        // A folder without write permission refuses new names and removals, but its files can
        // still be read. An ASSERT that fails here leaves the lambda, not the whole test.
        ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
        // The error comes from rewrite itself, before any byte is written, because the temporary
        // cannot be created.
        EXPECT_EQ(raisedNumber([&] { store.rewrite("OWNERMAS"); }), kErrWriteProtected);
        EXPECT_EQ(raisedNumber([&] { store.append("PRINTLOG"); }), kErrWriteProtected);
        EXPECT_EQ(raisedNumber([&] { store.remove("OWNERMAS"); }), kErrWriteProtected);
        EXPECT_EQ(store.readAll("OWNERMAS"), "old");
        EXPECT_TRUE(store.exists("OWNERMAS"));
        // Write permission is given back so that the folder can be emptied and removed at the end.
        ASSERT_EQ(::chmod(dir.path().c_str(), 0700), 0);
      },
      {.asUser = true, .handOver = {dir.path()}});
  EXPECT_TRUE(end.passed()) << end.describe();
  EXPECT_EQ(dir.listing(), Names{"OWNERMAS"});
  EXPECT_EQ(dir.read("OWNERMAS"), "old");
}

TEST_F(PosixFileStoreTest, RemoveTakesTheFileAwayAndAMissingFileIsNoError) {
  dir.write("OWNERMAS", "owners");
  dir.write("TMPLAYER", "players");
  store.remove("OWNERMAS");
  EXPECT_EQ(dir.listing(), Names{"TMPLAYER"});
  store.remove("OWNERMAS");
  EXPECT_EQ(dir.listing(), Names{"TMPLAYER"});
  // A directory under a data file's name shows that remove forgives a missing file but still
  // reports other failures and leaves the directory there.
  ASSERT_EQ(::mkdir(dir.file("DAILYTOT.TMP").c_str(), 0700), 0);
  EXPECT_EQ(raisedNumber([&] { store.remove("DAILYTOT.TMP"); }), 100 + EISDIR);
  EXPECT_EQ(dir.listing(), (Names{"DAILYTOT.TMP", "TMPLAYER"}));
}

TEST_F(PosixFileStoreTest, MissingFolderRaises53) {
  // The store is built without complaint on a folder that does not exist; the error appears when a
  // file is used.
  PosixFileStore nowhere(dir.file("missing"));
  EXPECT_EQ(raisedNumber([&] { nowhere.readAll("OWNERMAS"); }), kErrFileNotFound);
  EXPECT_EQ(raisedNumber([&] { nowhere.rewrite("OWNERMAS"); }), kErrFileNotFound);
  EXPECT_EQ(raisedNumber([&] { nowhere.append("OWNERMAS"); }), kErrFileNotFound);
  EXPECT_FALSE(nowhere.exists("OWNERMAS"));
}

// Unlike a rewrite, an append creates the file under its own name when it is opened, and finish
// does not close it.
TEST_F(PosixFileStoreTest, AppendCreatesTheFileAndEachWriteGoesStraightToIt) {
  auto writer = store.append("DAILYTOT.TMP");
  EXPECT_EQ(dir.read("DAILYTOT.TMP"), "");
  writer->write("day 1\n");
  EXPECT_EQ(dir.read("DAILYTOT.TMP"), "day 1\n");
  writer->finish();
  writer->write("day 2\n");  // an appending writer goes on after finish
  writer->commit();
  EXPECT_EQ(dir.read("DAILYTOT.TMP"), "day 1\nday 2\n");

  auto again = store.append("DAILYTOT.TMP");
  again->write("day 3\n");
  again.reset();  // ended without commit: what was written stays
  EXPECT_EQ(dir.read("DAILYTOT.TMP"), "day 1\nday 2\nday 3\n");
  EXPECT_EQ(dir.listing(), Names{"DAILYTOT.TMP"});
}

TEST_F(PosixFileStoreTest, CommittedWriterIsClosed) {
  dir.write("OWNERMAS", "old");
  auto rewrite = store.rewrite("OWNERMAS");
  rewrite->write("new");
  rewrite->commit();
  auto append = store.append("DAILYTOT.TMP");
  append->commit();
  // Both kinds of writer must refuse further use after commit, even a second commit, with the
  // number for a bad descriptor. The contents checked below show that the refused calls changed
  // nothing.
  for (FileWriter* writer : {rewrite.get(), append.get()}) {
    EXPECT_EQ(raisedNumber([&] { writer->write("more"); }), 100 + EBADF);
    EXPECT_EQ(raisedNumber([&] { writer->finish(); }), 100 + EBADF);
    EXPECT_EQ(raisedNumber([&] { writer->commit(); }), 100 + EBADF);
  }
  EXPECT_EQ(dir.read("OWNERMAS"), "new");
  EXPECT_EQ(dir.read("DAILYTOT.TMP"), "");
}

class FolderLockTest : public ::testing::Test {
 protected:
  TempDir dir;
};

TEST_F(FolderLockTest, SecondOwnerIsRefusedUntilTheFirstLetsGo) {
  auto first = FolderLock::acquire(dir.path());
  ASSERT_TRUE(first.has_value());
  EXPECT_TRUE(first->held());
  // A refusal is an empty result, not an error, and it applies even to a second request from the
  // same process.
  EXPECT_FALSE(FolderLock::acquire(dir.path()).has_value());

  first->release();
  EXPECT_FALSE(first->held());
  auto second = FolderLock::acquire(dir.path());
  ASSERT_TRUE(second.has_value());

  // Moving the lock keeps it; ending the object lets it go.
  {
    // Ownership passes to the new object, so the one moved from no longer holds anything. When the
    // block ends the lock goes with moved, although second still exists.
    FolderLock moved = std::move(*second);
    EXPECT_TRUE(moved.held());
    EXPECT_FALSE(second->held());
    EXPECT_FALSE(FolderLock::acquire(dir.path()).has_value());
  }
  EXPECT_TRUE(FolderLock::acquire(dir.path()).has_value());
}

TEST_F(FolderLockTest, ProgramInAnotherProcessIsRefused) {
  auto lock = FolderLock::acquire(dir.path());
  ASSERT_TRUE(lock.has_value());
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child holds a copy of the parent's descriptor; close it so that only the lock the
    // child asks for itself counts.
    lock->release();
    // Exit code 0 stands for the refusal, which also shows that the child's release did not end
    // the parent's lock. Leaving through _exit skips the destructors, so the child does not delete
    // the folder the parent is still using.
    bool got = FolderLock::acquire(dir.path()).has_value();
    ::_exit(got ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child that crashed has no exit code to read, so a normal end is checked first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the second process got the lock";
}

// A lock tied to a data file would stay with the old file when a save replaces it; the folder
// remains the same object through saves and deletions.
TEST_F(FolderLockTest, LocksTheFolderItselfAndMakesNoFile) {
  dir.write("OWNERMAS", "owners");
  {
    auto lock = FolderLock::acquire(dir.path());
    ASSERT_TRUE(lock.has_value());
    EXPECT_EQ(dir.listing(), Names{"OWNERMAS"});
    // A save replaces the data file while the folder stays locked.
    PosixFileStore store(dir.path());
    auto writer = store.rewrite("OWNERMAS");
    writer->write("new owners");
    writer->commit();
    EXPECT_FALSE(FolderLock::acquire(dir.path()).has_value());
    // Nothing deleted from the folder lets a second program in.
    for (const std::string& name : dir.listing()) ASSERT_EQ(::unlink(dir.file(name).c_str()), 0);
    // The folder is empty now, and the lock still holds.
    EXPECT_FALSE(FolderLock::acquire(dir.path()).has_value());
  }
  EXPECT_EQ(dir.listing(), Names{});
  EXPECT_TRUE(FolderLock::acquire(dir.path()).has_value());
}

TEST_F(FolderLockTest, WriteProtectedFolderIsLockedToo) {
  ChildEnd end = runInChild(
      [&] {
        // No lock file could be created in this folder, so taking the lock must not need write
        // permission.
        ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
        auto lock = FolderLock::acquire(dir.path());
        ASSERT_TRUE(lock.has_value());
        EXPECT_FALSE(FolderLock::acquire(dir.path()).has_value());
        EXPECT_EQ(dir.listing(), Names{});
        ASSERT_EQ(::chmod(dir.path().c_str(), 0700), 0);
      },
      {.asUser = true, .handOver = {dir.path()}});
  EXPECT_TRUE(end.passed()) << end.describe();
}

// A missing folder raises an error, which lets a caller tell it from a folder that another program
// holds.
TEST_F(FolderLockTest, MissingFolderRaises53) {
  EXPECT_EQ(raisedNumber([&] { FolderLock::acquire(dir.file("missing")); }), kErrFileNotFound);
}

}  // namespace
}  // namespace league
