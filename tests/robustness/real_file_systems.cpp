// The real program on real file systems that run out of room or turn read-only: a small
// tmpfs that fills up while players are entered, a full one under every other save, and the
// league's folder remounted read-only while the program runs. Each failed save shows its own
// screen, the main menu follows, every file is as it was before the save and no temporary is
// left behind. These tests mount file systems, so they need root and the right to mount;
// without them they are skipped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "league/journal/journal.h"
#include "robustness/league_fixtures.h"
#include "robustness/program_under_pty.h"

namespace league::robustness {
namespace {

constexpr long kPage = 4096;

const std::vector<std::string> kDiskFullScreen = {
    "         DISK IS, FULL YOU",           "         NEED TO COPY THE FILES TO",
    " ANOTHER FREE DISK, USE ONE THAT HAS", "NO OTHER FILES ON IT TO PREVENT THIS PROBLEM",
    "         PRESS ANY KEY TO CONTINUE",
};
const std::vector<std::string> kWriteProtectedScreen = {
    "         DISK IS WRITE PROTECTED",    "         YOU NEED TO EITHER REMOVE",
    " THE WRITE PROTECT STICKER OR USE A", "DIFFERENT DISK TO PREVENT THIS PROBLEM",
    "         PRESS ANY KEY TO CONTINUE",
};

const std::string kDaily = "\"MAY 1\"\r\n1,\"OWNER 1\",\"TEAM 1\",3\r\n0,\"\",\"\",0\r\n";

long pagesOf(const std::string& bytes) {
  return (static_cast<long>(bytes.size()) + kPage - 1) / kPage;
}

// The record a run of the player entry below adds (its run number is one digit).
const std::string kNewPlayer = "7,\"R\",\"NEW PLAYER 1\",\"L.A. DODGERS\"\r\n0,0,0,0,0\r\n0,0\r\n";

// The player file with the most players (up to 190) whose last page has room for two more
// new players but not for three: the saves that add one player each soon fill it up.
int playersNearAPageEnd() {
  const long onePlayer = static_cast<long>(kNewPlayer.size());
  for (int n = 190; n > 1; --n) {
    const std::string file = playersFile(n, 20);
    const long room = pagesOf(file) * kPage - static_cast<long>(file.size());
    if (room >= 2 * onePlayer && room < 3 * onePlayer) return n;
  }
  return 0;
}

class RealFileSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    MountPermission permission = prepareMounts();
    if (!permission.allowed) GTEST_SKIP() << "cannot mount file systems: " << permission.reason;
  }

  // The error screen of rows 10 to 14, then a key and the main menu.
  static void expectErrorScreenThenMenu(ProgramUnderPty& league,
                                        const std::vector<std::string>& rows) {
    ASSERT_TRUE(league.waitForRows(10, rows)) << league.describe();
    league.type(" ");
    ASSERT_TRUE(league.waitForRows(2, {"          MAIN MENU"})) << league.describe();
    ASSERT_TRUE(league.waitFor("ENTER SELECTION NUMBER:")) << league.describe();
  }

  static void endProgram(ProgramUnderPty& league) {
    league.type("9\r");
    EXPECT_EQ(league.waitForExit(), 0) << league.describe();
  }
};

TEST_F(RealFileSystem, PlayersEnteredUntilTheDiskIsFull) {
  const int players = playersNearAPageEnd();
  ASSERT_GT(players, 0);
  const std::string owners = ownersFile(20);
  TinyFileSystem disk(256 * 1024);
  writeFile(disk.path(), "OWNERMAS", owners);
  writeFile(disk.path(), "TMPLAYER", playersFile(players, 20));
  {
    // A first start records the league in the journal.
    ProgramUnderPty first(programPath(), disk.path());
    ASSERT_TRUE(first.waitFor("PRESS ANY KEY TO CONTINUE")) << first.describe();
    first.type("\r9\r");
    ASSERT_EQ(first.waitForExit(), 0) << first.describe();
  }
  // Room for one more copy of the player file as it is now and for the journal to record
  // it, and not much more.
  // (The journal's log and its 32 KB index are made again by the first save.)
  disk.fill(2 * pagesOf(playersFile(players, 20)) * kPage + 16 * kPage);

  ProgramUnderPty league(programPath(), disk.path());
  ASSERT_TRUE(league.waitFor("PRESS ANY KEY TO CONTINUE")) << league.describe();
  league.type("\r");
  ASSERT_TRUE(league.waitFor("ENTER SELECTION NUMBER:")) << league.describe();

  int saved = 0;
  bool full = false;
  for (int run = 1; run <= 6 && !full; ++run) {
    const std::string before = readFile(disk.path(), "TMPLAYER").value();
    league.type("3\r7\rR\rNEW PLAYER " + std::to_string(run) + "\r12\r");
    ASSERT_TRUE(league.waitFor("DO YOU WANT TO ENTER MORE  (Y/N)?")) << league.describe();
    league.type("N\r");
    const auto deadline = Clock::now() + kPatience;
    while (!league.screen().contains("ENTER SELECTION NUMBER:") &&
           !league.screen().contains("DISK IS, FULL")) {
      ASSERT_LT(Clock::now(), deadline) << league.describe();
      league.readUntil(Clock::now() + milliseconds(5));
    }
    if (league.screen().contains("DISK IS, FULL")) {
      full = true;
      expectErrorScreenThenMenu(league, kDiskFullScreen);
      EXPECT_EQ(readFile(disk.path(), "TMPLAYER"), before)
          << "after the failed save of run " << run;
    } else {
      ++saved;
      // Recorded, and in place unless the disk filled up after the journal took it: then
      // the file is put in place at the next save or start-up.
      const std::string now = readFile(disk.path(), "TMPLAYER").value();
      const std::string recorded =
          Journal::openForReading(disk.path())->latestState().at("TMPLAYER").value_or("");
      EXPECT_NE(recorded.find("NEW PLAYER " + std::to_string(run)), std::string::npos);
      EXPECT_TRUE(now == recorded || now == before);
    }
    EXPECT_EQ(readFile(disk.path(), "OWNERMAS"), owners);
    EXPECT_EQ(temporaries(disk.path()), std::vector<std::string>{});
    EXPECT_EQ(loadFailure(disk.path()), "");
  }
  std::printf(
      "%d players on a tmpfs with room for one copy of TMPLAYER: %d saves fitted, "
      "then the disk was full\n",
      players, saved);
  EXPECT_TRUE(full) << "the disk never filled up";
  EXPECT_GE(saved, 1) << "no save fitted on the nearly full disk";
  // With room again, the same save goes through.
  disk.fill(64 * 1024);
  league.type("3\r7\rR\rAFTER\r12\r");
  ASSERT_TRUE(league.waitFor("DO YOU WANT TO ENTER MORE  (Y/N)?")) << league.describe();
  league.type("N\r");
  ASSERT_TRUE(league.waitFor("ENTER SELECTION NUMBER:")) << league.describe();
  EXPECT_NE(readFile(disk.path(), "TMPLAYER").value().find("AFTER"), std::string::npos)
      << league.describe();
  endProgram(league);
}

// A save typed in at the main menu, up to the screen that shows its failure.
struct SaveKeys {
  const char* name;
  const char* keys;
  // Files the function may change before the save that fails: the stats-entry run empties
  // TMSTATS.TMP as it starts.
  std::vector<std::string> mayChange = {};
};

// On a full disk, creating a file still works (it takes no room); writing into it does not.
// The journal cannot take the start of a stats-entry run either, so the run stops where it
// begins, right after the date, before TMSTATS.TMP is touched.
const std::vector<SaveKeys> kSavesOnAFullDisk = {
    {"owner entry", "2\rNEW OWNER\r555-9999\rNEW TEAM\rN\r"},
    {"player entry", "3\r7\rR\rNEW PLAYER\r12\rN\r"},
    {"stats entry", "6\rJUNE 5\r"},
    {"new year", "1\rY\r"},
};

// On a read-only disk nothing can be created: the stats-entry run stops where it empties
// TMSTATS.TMP, right after the date.
const std::vector<SaveKeys> kSavesOnAReadOnlyDisk = {
    {"owner entry", "2\rNEW OWNER\r555-9999\rNEW TEAM\rN\r"},
    {"player entry", "3\r7\rR\rNEW PLAYER\r12\rN\r"},
    {"stats entry", "6\rJUNE 5\r"},
    {"new year", "1\rY\r"},
};

void startLeague(const std::string& folder) {
  writeFile(folder, "OWNERMAS", ownersFile(19));
  writeFile(folder, "TMPLAYER", playersFile(120, 19));
  writeFile(folder, "TMSTATS.TMP", "");
  writeFile(folder, "DAILYTOT.TMP", kDaily);
  writeFile(folder, "OWNERMAS.BAK", ownersFile(2));
  writeFile(folder, "TMPLAYER.BAK", playersFile(5, 2));
}

void expectUnchanged(const Snapshot& before, const Snapshot& after, const SaveKeys& save) {
  for (const auto& [name, bytes] : before) {
    if (name == "filler.bin") continue;
    bool mayChange = false;
    for (const std::string& m : save.mayChange) mayChange |= m == name;
    if (mayChange) continue;
    auto found = after.find(name);
    EXPECT_TRUE(found != after.end() && found->second == bytes) << save.name << ": " << name;
  }
  for (const auto& [name, bytes] : after) {
    EXPECT_TRUE(before.contains(name)) << save.name << " left " << name;
  }
}

TEST_F(RealFileSystem, EverySaveOnAFullDisk) {
  for (const SaveKeys& save : kSavesOnAFullDisk) {
    SCOPED_TRACE(save.name);
    TinyFileSystem disk(128 * 1024);
    startLeague(disk.path());
    disk.fill(0);
    const Snapshot before = snapshot(disk.path());

    ProgramUnderPty league(programPath(), disk.path());
    ASSERT_TRUE(league.waitFor("PRESS ANY KEY TO CONTINUE")) << league.describe();
    league.type("\r");
    ASSERT_TRUE(league.waitFor("ENTER SELECTION NUMBER:")) << league.describe();
    league.type(save.keys);
    expectErrorScreenThenMenu(league, kDiskFullScreen);
    endProgram(league);
    expectUnchanged(before, snapshot(disk.path()), save);
    EXPECT_EQ(readFile(disk.path(), "TMSTATS.TMP"), "") << "a broken entry is left";
    EXPECT_EQ(loadFailure(disk.path()), "");
  }
}

TEST_F(RealFileSystem, EverySaveAfterTheFolderIsRemountedReadOnly) {
  for (const SaveKeys& save : kSavesOnAReadOnlyDisk) {
    SCOPED_TRACE(save.name);
    TinyFileSystem disk(1024 * 1024);
    startLeague(disk.path());

    ProgramUnderPty league(programPath(), disk.path());
    ASSERT_TRUE(league.waitFor("PRESS ANY KEY TO CONTINUE")) << league.describe();
    league.type("\r");
    ASSERT_TRUE(league.waitFor("ENTER SELECTION NUMBER:")) << league.describe();
    // While the program waits at its menu it holds nothing open for writing, so the kernel
    // lets the file system go read-only under it.
    ASSERT_TRUE(disk.remount(true)) << "remount read-only: " << std::strerror(errno);
    const Snapshot before = snapshot(disk.path());
    league.type(save.keys);
    expectErrorScreenThenMenu(league, kWriteProtectedScreen);
    endProgram(league);
    expectUnchanged(before, snapshot(disk.path()), save);
    EXPECT_EQ(loadFailure(disk.path()), "");
  }
}

TEST_F(RealFileSystem, ReadOnlyFromTheStart) {
  TinyFileSystem disk(1024 * 1024);
  startLeague(disk.path());
  ASSERT_TRUE(disk.remount(true)) << std::strerror(errno);
  const Snapshot before = snapshot(disk.path());
  {
    ProgramUnderPty league(programPath(), disk.path());
    ASSERT_TRUE(league.waitFor("PRESS ANY KEY TO CONTINUE")) << league.describe();
    league.type("\r");
    ASSERT_TRUE(league.waitFor("ENTER SELECTION NUMBER:")) << league.describe();
    // Reading works: the telephone list shows the owners.
    league.type("8\r");
    ASSERT_TRUE(league.waitFor("555-1001")) << league.describe();
    league.type(" ");
    ASSERT_TRUE(league.waitFor("ENTER SELECTION NUMBER:")) << league.describe();
    league.type("2\rNEW OWNER\r555-9999\rNEW TEAM\rN\r");
    expectErrorScreenThenMenu(league, kWriteProtectedScreen);
    // A second program in the same folder is still turned away.
    ProgramUnderPty second(programPath(), disk.path());
    EXPECT_EQ(second.waitForExit(), 1);
    endProgram(league);
  }
  EXPECT_EQ(snapshot(disk.path()), before);

  // A second program started before the first is past its welcome screen is turned away too.
  ProgramUnderPty league(programPath(), disk.path());
  ASSERT_TRUE(league.waitFor("PRESS ANY KEY TO CONTINUE")) << league.describe();
  ProgramUnderPty second(programPath(), disk.path());
  EXPECT_EQ(second.waitForExit(), 1) << "two programs at once in a read-only folder";
  league.type("\r");
  ASSERT_TRUE(league.waitFor("ENTER SELECTION NUMBER:")) << league.describe();
  endProgram(league);
}

}  // namespace
}  // namespace league::robustness
