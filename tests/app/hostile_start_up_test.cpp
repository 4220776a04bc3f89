// The program started in a folder where something other than a plain file stands in a data
// file's place: before any screen, one line on stderr that names the file, and status 1, at
// once (a FIFO makes nothing wait), with what stands there left as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/main/console_program.h"
#include "gtest/gtest.h"
#include "league/club_file.h"
#include "league/posix_file_store.h"
#include "reports/fixture_league.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace league::testing {
namespace {

// Builds one folder per pair of data file and obstacle, runs the whole console program on it in a
// child process, and judges the outcome from the parent. The parent records the obstacle's lstat
// data and the folder's listing before the run and compares both afterwards. The child reports
// only through its exit code and a stderr file kept in a separate folder, so that file never shows
// up in the compared listing.
struct Place {
  const char* file;
  const char* kind;
};

// Five files times five kinds give 25 cases. The kind strings are matched again in the test body,
// where a kind with no branch of its own is built as the oversized file.
std::vector<Place> places() {
  std::vector<Place> all;
  for (const char* file : {"OWNERMAS", "TMPLAYER", "TMSTATS.TMP", "DAILYTOT.TMP", "CLUBLIST"})
    for (const char* kind : {"Fifo", "Device", "Folder", "Link", "TooLarge"})
      all.push_back({file, kind});
  return all;
}

// GoogleTest finds this by argument-dependent lookup and prints the pair in messages instead of
// the struct's raw bytes.
void PrintTo(const Place& p, std::ostream* os) {
  *os << p.file << " / " << p.kind;
}

class HostileStartUp : public ::testing::TestWithParam<Place> {};

TEST_P(HostileStartUp, OneLineNamingTheFileAndStatusOne) {
  TempDir dir, elsewhere, results;
  const FixtureLeague league = fixtureLeague();
  league.write(dir);
  dir.write("TMSTATS.TMP", fixtureStatsFile());
  dir.write("DAILYTOT.TMP", fixtureDailyTotalsFile());
  // The club list is written just for its own cases, because the unlink below must find a file to
  // remove.
  if (std::string(GetParam().file) == kClubFile.name)
    dir.write(kClubFile.name, clubFileBytes(todaysClubs()));
  const std::string place = dir.file(GetParam().file);
  ASSERT_EQ(::unlink(place.c_str()), 0);
  const std::string kind = GetParam().kind;
  if (kind == "Fifo") {
    ASSERT_EQ(::mkfifo(place.c_str(), 0666), 0);
  } else if (kind == "Device") {
    ASSERT_EQ(::mknod(place.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  } else if (kind == "Folder") {
    ASSERT_EQ(::mkdir(place.c_str(), 0700), 0);
  } else if (kind == "Link") {
    elsewhere.write("kept", "someone else's\r\n");
    ASSERT_EQ(::symlink(elsewhere.file("kept").c_str(), place.c_str()), 0);
  } else {
    int fd = ::open(place.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    // Extending by ftruncate sets a length one byte over the limit without writing that much data.
    ASSERT_EQ(::ftruncate(fd, PosixFileStore::kLargestFile + 1), 0);
    ::close(fd);
  }
  struct stat before {};
  // lstat describes a link itself, where stat would follow it to its target.
  ASSERT_EQ(::lstat(place.c_str(), &before), 0);
  const std::vector<std::string> listing = dir.listing();

  const std::string errFile = results.file("stderr");
  // The directory change, the redirected streams and TERM stay in the child. The time limit turns
  // a wait on a FIFO into a failure.
  ChildEnd end = runInChild(
      [&] {
        ASSERT_EQ(::chdir(dir.path().c_str()), 0);
        std::fflush(stderr);
        ASSERT_TRUE(std::freopen(errFile.c_str(), "w", stderr));
        // On a terminal of its own (a pseudo-terminal nobody reads): the program must end at
        // its start-up, before it draws anything there.
        int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
        ASSERT_GE(terminal, 0);
        ::dup2(terminal, 0);
        ::dup2(terminal, 1);
        ::setenv("TERM", "xterm-256color", 1);
        const int status = runConsoleProgram();
        // _exit skips stdio's flushing, so the message must be flushed first. Status 1 becomes 0,
        // the pass; 0 becomes 10 and 2 becomes 12.
        std::fflush(stderr);
        ::_exit(status == 1 ? 0 : 10 + status);
      },
      {.timeLimitSeconds = 10});
  EXPECT_TRUE(end.passed()) << end.describe() << " (status 10 + the program's)";
  const std::string err = results.read("stderr").value_or("");
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_TRUE(err.starts_with("league: ")) << err;
  EXPECT_NE(err.find(GetParam().file), std::string::npos) << err;
  struct stat after {};
  ASSERT_EQ(::lstat(place.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode, before.st_mode);
  // An unchanged inode shows that the entry was not replaced by another of the same type and size.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_size, before.st_size);
  if (kind == "Link") {
    EXPECT_EQ(elsewhere.read("kept"), "someone else's\r\n");
  }
  std::vector<std::string> now = dir.listing();
  // Names starting with LEAGUE.DB may appear during the run, so they are left out.
  std::erase_if(now, [](const std::string& n) { return n.starts_with("LEAGUE.DB"); });
  EXPECT_EQ(now, listing);
}

INSTANTIATE_TEST_SUITE_P(InADataFilesPlace, HostileStartUp, ::testing::ValuesIn(places()),
                         [](const ::testing::TestParamInfo<Place>& info) {
                           // Test names take only letters, digits and underscores: TMSTATS.TMP
                           // with Fifo becomes TMSTATSTMP_Fifo.
                           std::string file = info.param.file;
                           std::erase(file, '.');
                           return file + "_" + info.param.kind;
                         });

}  // namespace
}  // namespace league::testing
