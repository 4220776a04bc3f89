// The real program where it cannot write and where its output goes nowhere: the reading
// commands on a read-only tmpfs, a read-only loop mount of an ext4 image and a full disk, a foreign
// journal at the console program's start-up, standard output on /dev/full or a closed pipe, and a
// FIFO given to import. The mount tests need root and the right to mount; without them they are
// skipped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "robustness/league_fixtures.h"

namespace league::robustness {
namespace {

namespace fs = std::filesystem;

struct Ended {
  int status = -1;  // the exit status, or -1 when killed
  std::string out;
  std::string err;
};

struct Way {
  std::string stdoutPath = {};  // empty: captured
  bool closedPipe = false;      // standard output a pipe nobody reads
  std::string stdinPath = "/dev/null";
  std::vector<std::string> environment = {};  // NAME=VALUE added
  int seconds = 20;
  long fileSizeLimit = 0;  // bytes of RLIMIT_FSIZE; 0: none
};

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The program run with the arguments, with no terminal; killed when it outlasts the time.
Ended runProgram(const std::vector<std::string>& arguments, const Way& way = {}) {
  const char* base = std::getenv("TMPDIR");
  const std::string scratch = std::string(base && *base ? base : "/tmp");
  const std::string outPath = scratch + "/journal-trust-out-" + std::to_string(::getpid());
  const std::string errPath = scratch + "/journal-trust-err-" + std::to_string(::getpid());
  int pipeEnds[2] = {-1, -1};
  if (way.closedPipe && ::pipe(pipeEnds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    const int in = ::open(way.stdinPath.c_str(), O_RDONLY);
    const int out = way.closedPipe
                        ? pipeEnds[1]
                        : ::open(way.stdoutPath.empty() ? outPath.c_str() : way.stdoutPath.c_str(),
                                 O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) ::_exit(120);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (way.closedPipe) ::close(pipeEnds[0]);
    for (const std::string& e : way.environment) ::putenv(const_cast<char*>(e.c_str()));
    ::signal(SIGPIPE, SIG_DFL);
    ::signal(SIGXFSZ, SIG_DFL);
    if (way.fileSizeLimit > 0) {
      const rlimit limit{static_cast<rlim_t>(way.fileSizeLimit),
                         static_cast<rlim_t>(way.fileSizeLimit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<char*> argv;
    std::string program = LEAGUE_PROGRAM;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(121);
  }
  if (way.closedPipe) {
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
  }
  Ended ended;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(way.seconds);
  for (;;) {
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (way.stdoutPath.empty() && !way.closedPipe) ended.out = slurp(outPath);
  ended.err = slurp(errPath);
  fs::remove(outPath);
  fs::remove(errPath);
  return ended;
}

const std::string kOwners = "1,\"ABLE\",\"555-1111\",\"ACES\",100\r\n0,\"\",\"\",\"\",0\r\n";
const std::string kPlayers =
    "1,\"R\",\"JONES\",\"BOSTON RED SOX\"\r\n3,5,7,1\r\n0,20,50\r\n"
    "0,\"\",\"\",\"\",0,0,0,0,0,0,0\r\n";
const std::string kDay = "team,player,ab,r,h,rbi,hr,bb\nBOSTON RED SOX,JONES,4,1,2,3,1,0\n";

// A league with a journal of one imported day in `folder`; its day file beside it in `spare`.
void makeLeague(const std::string& folder, const std::string& spare) {
  writeFile(folder, "OWNERMAS", kOwners);
  writeFile(folder, "TMPLAYER", kPlayers);
  writeFile(spare, "day.csv", kDay);
  const Ended e = runProgram({"-C", folder, "import", spare + "/day.csv", "--date", "JUNE 5"});
  ASSERT_EQ(e.status, 0) << e.err;
}

// Every reading command works and gives the latest commit; nothing in the folder changes.
void everyReaderWorks(const std::string& folder, const std::string& spare) {
  const Snapshot before = snapshot(folder);
  Ended e = runProgram({"-C", folder, "history"});
  EXPECT_EQ(e.status, 0) << e.err;
  EXPECT_NE(e.out.find("stats JUNE 5"), std::string::npos) << e.out;
  e = runProgram({"-C", folder, "export", spare + "/export"});
  EXPECT_EQ(e.status, 0) << e.err;
  EXPECT_NE(e.out.find("(commit 2)"), std::string::npos) << e.out;
  e = runProgram({"-C", folder, "print", "daily"}, {.environment = {"LEAGUE_PRINTER=/dev/null"}});
  EXPECT_EQ(e.status, 0) << e.err;
  e = runProgram({"-C", folder, "import", spare + "/day.csv", "--date", "JUNE 6", "--dry-run"});
  EXPECT_EQ(e.status, 0) << e.err;
  e = runProgram({"-C", folder, "journal", "check"});
  EXPECT_EQ(e.status, 0) << e.err;
  EXPECT_EQ(e.out, "LEAGUE.DB: sound, 2 commits\n");
  EXPECT_EQ(snapshot(folder), before);
}

class JournalOnRealFileSystems : public ::testing::Test {
 protected:
  void SetUp() override {
    MountPermission permission = prepareMounts();
    if (!permission.allowed) GTEST_SKIP() << "cannot mount file systems: " << permission.reason;
    const char* base = std::getenv("TMPDIR");
    spare =
        std::string(base && *base ? base : "/tmp") + "/journal-trust-" + std::to_string(::getpid());
    fs::create_directories(spare);
  }
  void TearDown() override { fs::remove_all(spare); }
  std::string spare;
};

TEST_F(JournalOnRealFileSystems, EveryReaderWorksOnAReadOnlyMount) {
  TinyFileSystem disk(4 << 20);
  makeLeague(disk.path(), spare);
  ASSERT_TRUE(disk.remount(true)) << std::strerror(errno);
  everyReaderWorks(disk.path(), spare);
  ASSERT_TRUE(disk.remount(false));
}

// An ext4 image made here, the league written on it, then mounted again read-only (loop).
TEST_F(JournalOnRealFileSystems, EveryReaderWorksOnAReadOnlyLoopMountOfExt4) {
  if (std::system("command -v mkfs.ext4 >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "mkfs.ext4 is not installed";
  const std::string image = spare + "/ext4.img";
  const std::string mountPoint = spare + "/mnt";
  fs::create_directories(mountPoint);
  ASSERT_EQ(std::system(("truncate -s 8M '" + image + "' && mkfs.ext4 -q '" + image + "'").c_str()),
            0);
  if (std::system(("mount -o loop '" + image + "' '" + mountPoint + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "no loop device to mount the image on";
  makeLeague(mountPoint, spare);
  ASSERT_EQ(std::system(("umount '" + mountPoint + "'").c_str()), 0);
  ASSERT_EQ(std::system(("mount -o loop,ro '" + image + "' '" + mountPoint + "'").c_str()), 0);
  everyReaderWorks(mountPoint, spare);
  EXPECT_EQ(std::system(("umount '" + mountPoint + "'").c_str()), 0);
}

TEST_F(JournalOnRealFileSystems, EveryReaderWorksOnAFullDisk) {
  TinyFileSystem disk(4 << 20);
  makeLeague(disk.path(), spare);
  disk.fill(0);
  everyReaderWorks(disk.path(), spare);
}

// The console program refuses another program's SQLite file at its start-up, in one line,
// and gives it none of the league's tables.
TEST(JournalTrust, TheConsoleProgramRefusesAForeignJournalInOneLine) {
  const char* base = std::getenv("TMPDIR");
  const std::string folder =
      std::string(base && *base ? base : "/tmp") + "/journal-foreign-" + std::to_string(::getpid());
  fs::create_directories(folder);
  writeFile(folder, "OWNERMAS", kOwners);
  // An SQLite file of one table, as another program leaves one.
  const std::string header = "SQLite format 3";
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder + "/LEAGUE.DB").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE notes(x)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  ASSERT_EQ(slurp(folder + "/LEAGUE.DB").substr(0, header.size()), header);
  const std::string before = slurp(folder + "/LEAGUE.DB");
  const Ended e = runProgram({"-C", folder});
  EXPECT_EQ(e.status, 1);
  EXPECT_NE(e.err.find("another program's SQLite file"), std::string::npos) << e.err;
  EXPECT_EQ(e.err.find('\n'), e.err.size() - 1) << e.err;
  EXPECT_TRUE(slurp(folder + "/LEAGUE.DB") == before) << "the foreign file was changed";
  EXPECT_EQ(slurp(folder + "/OWNERMAS"), kOwners);
  fs::remove_all(folder);
}

// Output that cannot be written is a failure said on standard error, with whether the change
// was made; a reader that stopped reading ends the command quietly.
TEST(JournalTrust, OutputThatCannotBeWrittenIsAFailureAndAClosedPipeIsQuiet) {
  const char* base = std::getenv("TMPDIR");
  const std::string folder =
      std::string(base && *base ? base : "/tmp") + "/journal-output-" + std::to_string(::getpid());
  fs::create_directories(folder);
  makeLeague(folder, folder);
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"history"}, {"--help"}, {"journal", "check"}}) {
    std::vector<std::string> args = {"-C", folder};
    args.insert(args.end(), words.begin(), words.end());
    const Ended e = runProgram(args, {.stdoutPath = "/dev/full"});
    EXPECT_EQ(e.status, 1) << words[0];
    EXPECT_NE(e.err.find("cannot write the output"), std::string::npos) << e.err;
    const Ended piped = runProgram(args, {.closedPipe = true});
    EXPECT_EQ(piped.status, 0) << words[0] << ": " << piped.err;
    EXPECT_EQ(piped.err, "") << words[0];
  }
  Ended e = runProgram({"-C", folder, "undo"}, {.stdoutPath = "/dev/full"});
  EXPECT_EQ(e.status, 1);
  EXPECT_NE(e.err.find("the change was made all the same"), std::string::npos) << e.err;
  e = runProgram({"-C", folder, "import", folder + "/day.csv", "--date", "JUNE 6"},
                 {.stdoutPath = "/dev/full"});
  EXPECT_EQ(e.status, 1);
  EXPECT_NE(e.err.find("the change was made all the same"), std::string::npos) << e.err;
  e = runProgram({"-C", folder, "history"});
  EXPECT_NE(e.out.find("undo 2"), std::string::npos) << e.out;
  EXPECT_NE(e.out.find("stats JUNE 6"), std::string::npos) << e.out;
  fs::remove_all(folder);
}

// Under a file-size limit (ulimit -f) a command meets the full disk: one line, status 1, never
// killed by SIGXFSZ.
TEST(JournalTrust, AFileSizeLimitIsTheFullDiskNotADeath) {
  const char* base = std::getenv("TMPDIR");
  const std::string folder =
      std::string(base && *base ? base : "/tmp") + "/journal-fsize-" + std::to_string(::getpid());
  fs::create_directories(folder);
  writeFile(folder, "OWNERMAS", kOwners);
  writeFile(folder, "TMPLAYER", kPlayers);
  writeFile(folder, "day.csv", kDay);
  const Ended e = runProgram({"-C", folder, "import", folder + "/day.csv", "--date", "JUNE 5"},
                             {.fileSizeLimit = 2048});
  EXPECT_EQ(e.status, 1) << "killed by a signal?";
  EXPECT_NE(e.err.find("the disk is full"), std::string::npos) << e.err;
  EXPECT_EQ(readFile(folder, "OWNERMAS"), kOwners);
  fs::remove_all(folder);
}

// A FIFO given to import is refused at once, before the folder's lock, rather than waited on;
// "-" reads the day from standard input.
TEST(JournalTrust, ImportRefusesAFifoAtOnceAndReadsStandardInputForADash) {
  const char* base = std::getenv("TMPDIR");
  const std::string folder =
      std::string(base && *base ? base : "/tmp") + "/journal-fifo-" + std::to_string(::getpid());
  fs::create_directories(folder);
  makeLeague(folder, folder);
  ASSERT_EQ(::mkfifo((folder + "/day.fifo").c_str(), 0600), 0);
  const auto start = std::chrono::steady_clock::now();
  Ended e = runProgram({"-C", folder, "import", folder + "/day.fifo", "--date", "JUNE 6"},
                       {.seconds = 10});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(e.status, 1);
  EXPECT_NE(e.err.find("not a plain file"), std::string::npos) << e.err;
  e = runProgram({"-C", folder, "import", "-", "--date", "JUNE 6"},
                 {.stdinPath = folder + "/day.csv"});
  EXPECT_EQ(e.status, 0) << e.err;
  EXPECT_NE(e.out.find("stats JUNE 6"), std::string::npos) << e.out;
  fs::remove_all(folder);
}

}  // namespace
}  // namespace league::robustness
