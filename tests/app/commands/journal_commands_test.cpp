// league history, undo and restore N, in-process against string streams on real folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <iostream>
#include <sstream>

#include "app/commands/command.h"
#include "app/commands/exit_status.h"
#include "league/journal/folder_recovery.h"
#include "league/journal/journal.h"
#include "support/command_run.h"
#include "support/cpu_time.h"
#include "support/long_journal.h"
#include "support/temp_dir.h"

namespace league::testing {
namespace {

// The record numbered 0 closes the data, so the files with an owner or a player in them keep it at
// the end.
const std::string kEmptyOwners = "0,\"\",\"\",\"\",0\r\n";
const std::string kEmptyPlayers = "0,\"\",\"\",\"\",0,0,0,0,0,0,0\r\n";
const std::string kOneOwner = "1,\"SMITH\",\"555\",\"SLUGGERS\",0\r\n" + kEmptyOwners;
// Differs from kOneOwner in the last field alone, 31 instead of 0; the +31 in the history's
// account of the day comes from this.
const std::string kOneOwnerScored = "1,\"SMITH\",\"555\",\"SLUGGERS\",31\r\n" + kEmptyOwners;
const std::string kDaily = "\"JUNE 5\"\r\n1,\"SMITH\",\"SLUGGERS\",31\r\n0,\"\",\"\",0\r\n";

using Outcome = CommandRun;

Outcome run(const Command& command, const std::string& folder, std::vector<std::string> args) {
  return runCommand(command, folder, std::move(args));
}

using Files = std::map<std::string, std::optional<std::string>>;

// An absent file is nullopt and an empty one an empty string, and the two must not compare equal:
// TMSTATS.TMP is absent until the day's commit and empty after it. The journal's own file is left
// out, since undo and restore add to it.
Files dataFiles(const TempDir& dir) {
  Files files;
  for (const char* name : {"OWNERMAS", "TMPLAYER", "TMSTATS.TMP", "DAILYTOT.TMP"})
    files[name] = dir.read(name);
  return files;
}

// A season's beginning: a new year, an owner, a day with DAILYTOT.TMP written for the first
// time, then a second new year.
class JournalCommandsTest : public ::testing::Test {
 protected:
  // The three commits get the numbers 1, 2 and 3, which the tests use as arguments and in expected
  // lines, so a commit added here shifts them. Each snapshot is taken right after its commit, to
  // be compared with what undo or restore brings back.
  void SetUp() override {
    commit("new year", {{"OWNERMAS", kEmptyOwners}, {"TMPLAYER", kEmptyPlayers}});
    afterNewYear = dataFiles(dir);
    commit("owner entry", {{"OWNERMAS", kOneOwner}});
    afterOwner = dataFiles(dir);
    commit("stats JUNE 5",
           {{"OWNERMAS", kOneOwnerScored}, {"TMSTATS.TMP", ""}, {"DAILYTOT.TMP", kDaily}});
    afterDay = dataFiles(dir);
  }
  // A failed ASSERT leaves this helper only, not the test that called it, and needs a function
  // returning void.
  void commit(const char* what, const FolderState& changes) {
    ASSERT_GT(commitChanges(dir.path(), CommitName::read(what), changes), 0);
  }
  // Today's one line a commit; without --brief, each commit's account under it.
  std::vector<std::string> historyLines(std::vector<std::string> args = {"--brief"}) {
    Outcome o = run(kHistoryCommand, dir.path(), std::move(args));
    EXPECT_EQ(o.status, kExitSuccess) << o.err;
    std::vector<std::string> lines;
    std::istringstream in(o.out);
    // getline gives no extra line for the final newline, so the size is the number of lines
    // printed: with --brief, one for each commit.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  TempDir dir;
  Files afterNewYear, afterOwner, afterDay;
};

TEST_F(JournalCommandsTest, HistoryShowsEveryCommitOldestFirstWithItsFilesAndTheSeasons) {
  commit("new year", {{"OWNERMAS", kEmptyOwners}});
  const std::vector<std::string> lines = historyLines();
  ASSERT_EQ(lines.size(), 4u);
  // Number, local time, what, files.
  EXPECT_TRUE(lines[0].starts_with("   1  20")) << lines[0];
  EXPECT_TRUE(lines[0].ends_with("  new year  OWNERMAS TMPLAYER  <- season 1 starts")) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("   2  ")) << lines[1];
  EXPECT_TRUE(lines[1].ends_with("  owner entry  OWNERMAS")) << lines[1];
  // The files stand in name order, not in the order SetUp gave them to the commit.
  EXPECT_TRUE(lines[2].ends_with("  stats JUNE 5  DAILYTOT.TMP OWNERMAS TMSTATS.TMP")) << lines[2];
  // A new year over a league with owners starts the next season.
  auto j = Journal::openForWriting(dir.path());
  // history() counts from 0, so at(3) is commit 4; it has the name "new year" and still no season
  // mark.
  EXPECT_FALSE(j->history().at(3).seasonStart) << "recorded by a command, not the new year";
}

TEST_F(JournalCommandsTest, HistorySaysUnderEachCommitWhatItChanged) {
  commit("player entry", {{"TMPLAYER",
                           "1,\"R\",\"JONES\",\"BOSTON RED SOX\",0,0,0,0\r\n"
                           "0,0,0\r\n" +
                               kEmptyPlayers}});
  commit("player update", {{"TMPLAYER",
                            "1,\"I\",\"JONES\",\"BOSTON RED SOX\",0,0,0,0\r\n"
                            "0,0,0\r\n" +
                                kEmptyPlayers}});
  const std::vector<std::string> brief = historyLines();
  const std::vector<std::string> lines = historyLines({});
  // Five commits at two lines each: the even indexes hold the brief line, the odd ones the account
  // below it.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], brief[0]);
  EXPECT_EQ(lines[1], "      new year: nothing to put aside");
  EXPECT_EQ(lines[2], brief[1]);
  EXPECT_EQ(lines[3], "      SMITH (SLUGGERS) added as owner 1");
  EXPECT_EQ(lines[4], brief[2]);
  // TMSTATS.TMP is empty, which gives 0 entries; the points are OWNERMAS against the commit
  // before, 31 - 0.
  EXPECT_EQ(lines[5], "      stats JUNE 5: 0 entries, owners' points +31");
  EXPECT_EQ(lines[6], brief[3]);
  EXPECT_EQ(lines[7], "      JONES (BOSTON RED SOX) added for owner 1, code R");
  EXPECT_EQ(lines[8], brief[4]);
  EXPECT_EQ(lines[9], "      JONES (BOSTON RED SOX): code R \u2192 I");
}

TEST_F(JournalCommandsTest, UndoPutsTheFolderBackAsBeforeTheLatestCommitAndCanItselfBeUndone) {
  // Undo does not drop commit 3. It records a commit 4, named "undo 3", over the same three files.
  Outcome o = run(kUndoCommand, dir.path(), {});
  EXPECT_EQ(o.status, kExitSuccess) << o.err;
  EXPECT_NE(o.out.find("   4  "), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("undo 3  DAILYTOT.TMP OWNERMAS TMSTATS.TMP"), std::string::npos) << o.out;
  // The per-day files did not exist before the day: they are removed.
  EXPECT_EQ(dataFiles(dir), afterOwner);
  EXPECT_FALSE(dir.read("DAILYTOT.TMP"));

  // The latest commit is now the undo itself, so this run takes back commit 4 and brings the day's
  // files again as commit 5.
  o = run(kUndoCommand, dir.path(), {});
  EXPECT_EQ(o.status, kExitSuccess) << o.err;
  EXPECT_NE(o.out.find("undo 4"), std::string::npos) << o.out;
  EXPECT_EQ(dataFiles(dir), afterDay);
  EXPECT_EQ(historyLines().size(), 5u);
}

TEST_F(JournalCommandsTest, RestoreMakesTheFolderAsRightAfterTheCommit) {
  // Recorded as commit 4. The per-day files are absent in afterNewYear, so going back to commit 1
  // has to remove them.
  Outcome o = run(kRestoreCommand, dir.path(), {"1"});
  EXPECT_EQ(o.status, kExitSuccess) << o.err;
  EXPECT_NE(o.out.find("restore 1"), std::string::npos) << o.out;
  EXPECT_EQ(dataFiles(dir), afterNewYear);
  o = run(kRestoreCommand, dir.path(), {"3"});
  EXPECT_EQ(dataFiles(dir), afterDay);
  // Already so: nothing is recorded.
  o = run(kRestoreCommand, dir.path(), {"5"});
  EXPECT_EQ(o.status, kExitSuccess);
  EXPECT_EQ(historyLines().size(), 5u);
}

TEST_F(JournalCommandsTest, AFileChangedByHandIsKeptBeforeAnUndoTakesItBack) {
  // Written straight to the folder, past the journal. The undo first records these bytes as commit
  // 4 and then takes that commit back as commit 5, so the folder ends at afterDay and the day's
  // own commit still stands.
  dir.write("OWNERMAS", "EDITED");
  Outcome o = run(kUndoCommand, dir.path(), {});
  EXPECT_EQ(o.status, kExitSuccess) << o.err;
  const std::vector<std::string> lines = historyLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_NE(lines[3].find("changed outside the program  OWNERMAS"), std::string::npos);
  EXPECT_EQ(dataFiles(dir), afterDay);
  // And the hand-made bytes are still there to go back to.
  o = run(kRestoreCommand, dir.path(), {"4"});
  EXPECT_EQ(dir.read("OWNERMAS"), "EDITED");
}

TEST_F(JournalCommandsTest, AFailingCommandSaysSoInOneLineAndChangesNothing) {
  const Files before = dataFiles(dir);
  Outcome o = run(kRestoreCommand, dir.path(), {"99"});
  EXPECT_EQ(o.status, kExitFailure);
  EXPECT_EQ(o.err, "league: there is no commit 99 (see league history)\n");
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(dataFiles(dir), before);
  // Still the 3 commits of SetUp, so the refused restore left nothing in the journal either.
  EXPECT_EQ(historyLines().size(), 3u);
}

TEST(JournalCommandsUsage, BadArgumentsGetTheUsageLineAndTouchNothing) {
  struct Case {
    const Command* command;
    std::vector<std::string> arguments;
    const char* usage;
  };
  // N is made of digits alone and is at least 1: zero, either sign, a trailing letter and a second
  // word are refused.
  const std::vector<Case> cases = {
      {&kHistoryCommand, {"x"}, "usage: league [-C DIR] history [--brief]\n"},
      {&kHistoryCommand, {"--long"}, "usage: league [-C DIR] history [--brief]\n"},
      {&kHistoryCommand, {"--brief", "x"}, "usage: league [-C DIR] history [--brief]\n"},
      {&kUndoCommand, {"3"}, "usage: league [-C DIR] undo\n"},
      {&kRestoreCommand, {}, "usage: league [-C DIR] restore N\n"},
      {&kRestoreCommand, {"0"}, "usage: league [-C DIR] restore N\n"},
      {&kRestoreCommand, {"-1"}, "usage: league [-C DIR] restore N\n"},
      {&kRestoreCommand, {"+1"}, "usage: league [-C DIR] restore N\n"},
      {&kRestoreCommand, {"1x"}, "usage: league [-C DIR] restore N\n"},
      {&kRestoreCommand, {"1", "2"}, "usage: league [-C DIR] restore N\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Outcome o = run(*c.command, dir.path(), c.arguments);
    EXPECT_EQ(o.status, kExitUsage) << c.command->name;
    EXPECT_TRUE(o.err.starts_with("league: ")) << o.err;
    EXPECT_TRUE(o.err.ends_with(c.usage)) << o.err;
    EXPECT_EQ(dir.listing(), std::vector<std::string>{});
  }
}

TEST(JournalCommandsNoJournal, AFolderWithoutAJournalHasNoHistoryAndNothingToUndo) {
  TempDir dir;
  dir.write("OWNERMAS", kOneOwner);
  for (const auto& [command, args] :
       std::vector<std::pair<const Command*, std::vector<std::string>>>{
           {&kHistoryCommand, {}}, {&kUndoCommand, {}}, {&kRestoreCommand, {"1"}}}) {
    Outcome o = run(*command, dir.path(), args);
    EXPECT_EQ(o.status, kExitFailure) << command->name;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
    // Asking for the history, an undo or a restore must not create a journal where there is none.
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"OWNERMAS"}) << command->name;
  }
}

// The history of a season's 2,000 commits, each with its account, is read and written in
// under 200 ms of CPU. The best of a few runs is taken, so that a busy machine does not count
// against it.
TEST(HistorySpeed, TwoThousandCommitsWithTheirAccountsInUnder200MillisecondsOfCpu) {
  if (kSanitized) GTEST_SKIP() << "a sanitized build is slower by design; its time proves nothing";
  TempDir dir;
  writeLongJournal(dir.path());
  double best = 1e9;
  for (int run = 0; run < 5; ++run) {
    double start = cpuMilliseconds();
    Outcome o = runCommand(kHistoryCommand, dir.path(), {});
    // The clock is read before the checks, so counting and searching the output do not weigh on
    // the time.
    best = std::min(best, cpuMilliseconds() - start);
    ASSERT_EQ(o.status, kExitSuccess) << o.err;
    // The five runs read the same journal, so its text is checked once and the later runs check
    // only status and time.
    if (run > 0) continue;
    // Every commit has its line and its account: one line for each of the 1,888 stats days,
    // the 100 player updates and the new year, and one for each owner and player entered.
    EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 2000 + 1888 + 100 + 1 + 20 + 200);
    EXPECT_NE(o.out.find("\n      PLAYER NUMBER 21 (MLB TEAM 12): owner 2 \u2192 3\n"),
              std::string::npos);
  }
  EXPECT_LT(best, 200.0);
  std::cout << "history of 2,000 commits with accounts: " << best << " ms of CPU (best of 5)\n";
}
}  // namespace
}  // namespace league::testing
