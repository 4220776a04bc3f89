// The real store in a folder where something other than a plain file stands in a data file's
// place: a symbolic link to a file elsewhere, a FIFO, a device, a folder, a file larger than
// any league's. Reading, rewriting and appending are each refused with kErrNotAPlainFile, at
// once (a FIFO makes nothing wait), and what stands there is left exactly as it was: the link
// still points where it did, the file it points to keeps its bytes, nothing is renamed over
// it. And a save keeps the old file's mode from the first moment of its new file, and its
// owner and group when run as root.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "console/league_error.h"
#include "gtest/gtest.h"
#include "league/posix_file_store.h"
#include "league/system_calls.h"
#include "menu/new_year.h"
#include "support/child_process.h"
#include "support/raised_number.h"
#include "support/temp_dir.h"

namespace league::testing {
namespace {

using Names = std::vector<std::string>;

struct stat lookAt(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}

std::string linkTarget(const std::string& path) {
  char buffer[4096];
  ssize_t n = ::readlink(path.c_str(), buffer, sizeof buffer);
  return n < 0 ? std::string() : std::string(buffer, static_cast<size_t>(n));
}

// What stands in OWNERMAS's place, and how to tell afterwards that it is untouched.
struct Intruder {
  const char* name;
  std::function<void(const TempDir& dir, const TempDir& elsewhere)> make;
  std::function<void(const TempDir& dir, const TempDir& elsewhere)> expectUntouched;
};

void PrintTo(const Intruder& intruder, std::ostream* os) {
  *os << intruder.name;
}

const std::string kOutside = "bytes of a file outside the league's folder\r\n";

std::vector<Intruder> intruders() {
  return {
      {"SymbolicLinkToAFileOutside",
       [](const TempDir& dir, const TempDir& elsewhere) {
         elsewhere.write("secret", kOutside);
         ASSERT_EQ(::symlink(elsewhere.file("secret").c_str(), dir.file("OWNERMAS").c_str()), 0);
       },
       [](const TempDir& dir, const TempDir& elsewhere) {
         EXPECT_TRUE(S_ISLNK(lookAt(dir.file("OWNERMAS")).st_mode));
         EXPECT_EQ(linkTarget(dir.file("OWNERMAS")), elsewhere.file("secret"));
         EXPECT_EQ(elsewhere.read("secret"), kOutside);
         EXPECT_EQ(elsewhere.listing(), Names{"secret"});
       }},
      {"SymbolicLinkToNothing",
       [](const TempDir& dir, const TempDir& elsewhere) {
         ASSERT_EQ(::symlink(elsewhere.file("new").c_str(), dir.file("OWNERMAS").c_str()), 0);
       },
       [](const TempDir& dir, const TempDir& elsewhere) {
         EXPECT_TRUE(S_ISLNK(lookAt(dir.file("OWNERMAS")).st_mode));
         EXPECT_EQ(elsewhere.listing(), Names{});
       }},
      {"Fifo",
       [](const TempDir& dir, const TempDir&) {
         ASSERT_EQ(::mkfifo(dir.file("OWNERMAS").c_str(), 0666), 0);
       },
       [](const TempDir& dir, const TempDir&) {
         EXPECT_TRUE(S_ISFIFO(lookAt(dir.file("OWNERMAS")).st_mode));
       }},
      // The null device's own numbers: reading it would give an empty league, writing to it
      // would lose every save without a word.
      {"Device",
       [](const TempDir& dir, const TempDir&) {
         ASSERT_EQ(::mknod(dir.file("OWNERMAS").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0)
             << std::strerror(errno);
       },
       [](const TempDir& dir, const TempDir&) {
         const struct stat st = lookAt(dir.file("OWNERMAS"));
         EXPECT_TRUE(S_ISCHR(st.st_mode));
         EXPECT_EQ(st.st_rdev, makedev(1, 3));
       }},
      {"SymbolicLinkToTheNullDevice",
       [](const TempDir& dir, const TempDir&) {
         ASSERT_EQ(::symlink("/dev/null", dir.file("OWNERMAS").c_str()), 0);
       },
       [](const TempDir& dir, const TempDir&) {
         EXPECT_EQ(linkTarget(dir.file("OWNERMAS")), "/dev/null");
       }},
      {"Folder",
       [](const TempDir& dir, const TempDir&) {
         ASSERT_EQ(::mkdir(dir.file("OWNERMAS").c_str(), 0700), 0);
         dir.write("OWNERMAS/inside", "x");
       },
       [](const TempDir& dir, const TempDir&) {
         EXPECT_TRUE(S_ISDIR(lookAt(dir.file("OWNERMAS")).st_mode));
         EXPECT_EQ(dir.read("OWNERMAS/inside"), "x");
       }},
      {"FileLargerThanAnyLeague",
       [](const TempDir& dir, const TempDir&) {
         int fd = ::open(dir.file("OWNERMAS").c_str(), O_WRONLY | O_CREAT, 0644);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(::ftruncate(fd, PosixFileStore::kLargestFile + 1), 0);
         ::close(fd);
       },
       [](const TempDir& dir, const TempDir&) {
         EXPECT_EQ(lookAt(dir.file("OWNERMAS")).st_size, PosixFileStore::kLargestFile + 1);
       }},
  };
}

class HostileFolder : public ::testing::TestWithParam<Intruder> {
 protected:
  TempDir dir;
  TempDir elsewhere;
  PosixFileStore store{dir.path()};
};

TEST_P(HostileFolder, EveryOperationIsRefusedAtOnceAndLeavesItAsItWas) {
  const Intruder& intruder = GetParam();
  intruder.make(dir, elsewhere);
  if (HasFatalFailure()) return;
  // In a child with a time limit: a FIFO opened for reading without O_NONBLOCK would wait for
  // a writer for ever.
  ChildEnd end = runInChild(
      [&] {
        EXPECT_TRUE(store.exists("OWNERMAS"));
        EXPECT_EQ(raisedNumber([&] { store.readAll("OWNERMAS"); }), kErrNotAPlainFile);
        EXPECT_EQ(raisedNumber([&] { store.rewrite("OWNERMAS"); }), kErrNotAPlainFile);
        EXPECT_EQ(raisedNumber([&] { store.append("OWNERMAS"); }), kErrNotAPlainFile);
        // Nor is it the model of a copy's mode.
        EXPECT_EQ(raisedNumber([&] { store.rewriteLike("OWNERMAS.BAK", "OWNERMAS"); }),
                  kErrNotAPlainFile);
      },
      {.timeLimitSeconds = 10});
  EXPECT_TRUE(end.passed()) << end.describe();
  intruder.expectUntouched(dir, elsewhere);
  EXPECT_EQ(dir.listing(), Names{"OWNERMAS"});
}

INSTANTIATE_TEST_SUITE_P(InADataFilesPlace, HostileFolder, ::testing::ValuesIn(intruders()),
                         [](const ::testing::TestParamInfo<Intruder>& info) {
                           return std::string(info.param.name);
                         });

TEST(HostileFolderTest, FileOfTheLargestSizeIsStillRead) {
  TempDir dir;
  const std::string bytes(PosixFileStore::kLargestFile, 'x');
  dir.write("TMPLAYER", bytes);
  EXPECT_EQ(PosixFileStore(dir.path()).readAll("TMPLAYER").size(), bytes.size());
}

TEST(HostileFolderTest, TemporaryLeftAsALinkIsRemovedNotWrittenThrough) {
  TempDir dir, elsewhere;
  elsewhere.write("target", kOutside);
  dir.write("OWNERMAS", "old");
  ASSERT_EQ(::symlink(elsewhere.file("target").c_str(), dir.file("OWNERMAS.tmp").c_str()), 0);
  PosixFileStore store(dir.path());
  auto writer = store.rewrite("OWNERMAS");
  writer->write("new");
  writer->commit();
  EXPECT_EQ(dir.read("OWNERMAS"), "new");
  EXPECT_EQ(elsewhere.read("target"), kOutside);
  EXPECT_EQ(dir.listing(), Names{"OWNERMAS"});
}

// ---------------------------------------------------------------------------------------------
// Modes and owners.

// The mode each new temporary file was created with, seen at its open.
std::vector<mode_t> createdModes;
int recordingOpen(const char* path, int flags, mode_t mode) {
  if (flags & O_CREAT) createdModes.push_back(mode);
  return realSystemCalls().open(path, flags, mode);
}

class ModeKept : public ::testing::TestWithParam<mode_t> {
 protected:
  void SetUp() override {
    createdModes.clear();
    systemCalls().open = recordingOpen;
    savedMask = ::umask(0);
  }
  void TearDown() override {
    systemCalls() = realSystemCalls();
    ::umask(savedMask);
  }
  mode_t modeOf(const std::string& name) { return lookAt(dir.file(name)).st_mode & 07777; }

  TempDir dir;
  PosixFileStore store{dir.path()};
  mode_t savedMask = 0;
};

TEST_P(ModeKept, TheNewFileHasTheOldModeFromItsCreationWhateverTheUmask) {
  const mode_t mode = GetParam();
  for (mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
    SCOPED_TRACE(mask);
    ::umask(mask);
    dir.write("OWNERMAS", "old");
    ASSERT_EQ(::chmod(dir.file("OWNERMAS").c_str(), mode), 0);
    createdModes.clear();
    auto writer = store.rewrite("OWNERMAS");
    // Never more open than the old file, not even for the moment before a chmod.
    EXPECT_EQ(createdModes, std::vector<mode_t>{mode});
    EXPECT_EQ(modeOf("OWNERMAS.tmp"), mode);
    writer->write("new");
    writer->commit();
    EXPECT_EQ(modeOf("OWNERMAS"), mode);
  }
}

TEST_P(ModeKept, TheNewYearsCopiesTakeTheirSourcesMode) {
  const mode_t mode = GetParam();
  ::umask(022);
  dir.write("OWNERMAS", "owners");
  ASSERT_EQ(::chmod(dir.file("OWNERMAS").c_str(), mode), 0);
  // An old copy of another mode is replaced by one made like the file it copies.
  dir.write("OWNERMAS.BAK", "older owners");
  ASSERT_EQ(::chmod(dir.file("OWNERMAS.BAK").c_str(), 0666), 0);
  createdModes.clear();
  auto writer = store.rewriteLike("OWNERMAS.BAK", "OWNERMAS");
  EXPECT_EQ(createdModes, std::vector<mode_t>{mode});
  writer->write("owners");
  writer->commit();
  EXPECT_EQ(modeOf("OWNERMAS.BAK"), mode);
  // With no file to copy the mode from, the copy keeps its own.
  ASSERT_EQ(::chmod(dir.file("OWNERMAS.BAK").c_str(), 0604), 0);
  store.rewriteLike("OWNERMAS.BAK", "TMPLAYER")->commit();
  EXPECT_EQ(modeOf("OWNERMAS.BAK"), 0604u);
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeKept, ::testing::Values(0600, 0640, 0644, 0400),
                         [](const ::testing::TestParamInfo<mode_t>& info) {
                           char name[16];
                           std::snprintf(name, sizeof name, "Mode%04o", info.param);
                           return std::string(name);
                         });

TEST(OwnerKept, RunAsRootTheNewFileKeepsTheOldOwnerAndGroup) {
  // Only root can give a file away; a user's saves are the user's files.
  if (::geteuid() != 0) GTEST_SKIP() << "only root can keep another user's ownership";
  TempDir dir;
  PosixFileStore store(dir.path());
  for (const char* name : {"OWNERMAS", "TMSTATS.TMP"}) {
    dir.write(name, "old");
    ASSERT_EQ(::chown(dir.file(name).c_str(), 1234, 5678), 0);
    ASSERT_EQ(::chmod(dir.file(name).c_str(), 02640), 0);
  }
  auto writer = store.rewrite("OWNERMAS");
  EXPECT_EQ(lookAt(dir.file("OWNERMAS.tmp")).st_uid, 1234u);
  writer->write("new");
  writer->commit();
  const struct stat st = lookAt(dir.file("OWNERMAS"));
  EXPECT_EQ(st.st_uid, 1234u);
  EXPECT_EQ(st.st_gid, 5678u);
  EXPECT_EQ(st.st_mode & 07777, 02640u);
  // And the new year's copy is made like the file it copies.
  store.rewriteLike("OWNERMAS.BAK", "TMSTATS.TMP")->commit();
  EXPECT_EQ(lookAt(dir.file("OWNERMAS.BAK")).st_uid, 1234u);
  EXPECT_EQ(lookAt(dir.file("OWNERMAS.BAK")).st_gid, 5678u);
}

TEST(OwnerKept, AUserSavesTheirOwnFileWithoutTryingToGiveItAway) {
  TempDir dir;
  dir.write("OWNERMAS", "old");
  ASSERT_EQ(::chmod(dir.file("OWNERMAS").c_str(), 0600), 0);
  ChildEnd end = runInChild(
      [&] {
        PosixFileStore store(dir.path());
        auto writer = store.rewrite("OWNERMAS");
        writer->write("new");
        writer->commit();
        EXPECT_EQ(lookAt(dir.file("OWNERMAS")).st_uid, ::geteuid());
        EXPECT_EQ(lookAt(dir.file("OWNERMAS")).st_mode & 07777, 0600u);
      },
      {.asUser = true, .handOver = {dir.path()}});
  EXPECT_TRUE(end.passed()) << end.describe();
  EXPECT_EQ(dir.read("OWNERMAS"), "new");
}

// ---------------------------------------------------------------------------------------------
// The append writer keeps the size it knows instead of asking for it on every write.

int fstats = 0;
int countingFstat(int fd, struct stat* st) {
  ++fstats;
  return realSystemCalls().fstat(fd, st);
}
// Takes half of the write it is asked for once, then refuses with a full disk.
int halfWrites = 0;
ssize_t halfThenFull(int fd, const void* bytes, size_t size) {
  if (halfWrites == 0) return realSystemCalls().write(fd, bytes, size);
  if (halfWrites-- == 2) return realSystemCalls().write(fd, bytes, size / 2);
  errno = ENOSPC;
  return -1;
}

TEST(AppendWriter, WritesWithoutAStatEachAndStillCutsBackAPartialWrite) {
  TempDir dir;
  dir.write("TMSTATS.TMP", "earlier\r\n");
  PosixFileStore store(dir.path());
  fstats = 0;
  systemCalls().fstat = countingFstat;
  systemCalls().write = halfThenFull;
  {
    auto writer = store.append("TMSTATS.TMP");
    for (int i = 0; i < 100; ++i) writer->write("1,2,3\r\n");
    EXPECT_EQ(fstats, 1) << "one fstat at the open, none for the writes";
    halfWrites = 2;
    EXPECT_EQ(raisedNumber([&] { writer->write("a whole entry that does not fit\r\n"); }),
              kErrDiskFull);
  }
  systemCalls() = realSystemCalls();
  std::string expected = "earlier\r\n";
  for (int i = 0; i < 100; ++i) expected += "1,2,3\r\n";
  EXPECT_EQ(dir.read("TMSTATS.TMP"), expected);
}

}  // namespace
}  // namespace league::testing
