// league history, undo and restore N, in-process against string streams on real folders.
#include <gtest/gtest.h>

#include <sstream>

#include "app/commands/command.h"
#include "app/commands/exit_status.h"
#include "league/journal/folder_recovery.h"
#include "league/journal/journal.h"
#include "support/command_run.h"
#include "support/temp_dir.h"

namespace league::testing {
namespace {

const std::string kEmptyOwners = "0,\"\",\"\",\"\",0\r\n";
const std::string kEmptyPlayers = "0,\"\",\"\",\"\",0,0,0,0,0,0,0\r\n";
const std::string kOneOwner = "1,\"SMITH\",\"555\",\"SLUGGERS\",0\r\n" + kEmptyOwners;
const std::string kOneOwnerScored = "1,\"SMITH\",\"555\",\"SLUGGERS\",31\r\n" + kEmptyOwners;
const std::string kDaily = "\"JUNE 5\"\r\n1,\"SMITH\",\"SLUGGERS\",31\r\n0,\"\",\"\",0\r\n";

using Outcome = CommandRun;

Outcome run(const Command& command, const std::string& folder, std::vector<std::string> args) {
  return runCommand(command, folder, std::move(args));
}

using Files = std::map<std::string, std::optional<std::string>>;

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
  void SetUp() override {
    commit("new year", {{"OWNERMAS", kEmptyOwners}, {"TMPLAYER", kEmptyPlayers}});
    afterNewYear = dataFiles(dir);
    commit("owner entry", {{"OWNERMAS", kOneOwner}});
    afterOwner = dataFiles(dir);
    commit("stats JUNE 5",
           {{"OWNERMAS", kOneOwnerScored}, {"TMSTATS.TMP", ""}, {"DAILYTOT.TMP", kDaily}});
    afterDay = dataFiles(dir);
  }
  void commit(const char* what, const FolderState& changes) {
    ASSERT_GT(commitChanges(dir.path(), CommitName::read(what), changes), 0);
  }
  std::vector<std::string> historyLines() {
    Outcome o = run(kHistoryCommand, dir.path(), {});
    EXPECT_EQ(o.status, kExitSuccess) << o.err;
    std::vector<std::string> lines;
    std::istringstream in(o.out);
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
  EXPECT_TRUE(lines[2].ends_with("  stats JUNE 5  DAILYTOT.TMP OWNERMAS TMSTATS.TMP")) << lines[2];
  // A new year over a league with owners starts the next season.
  auto j = Journal::openForWriting(dir.path());
  EXPECT_FALSE(j->history().at(3).seasonStart) << "recorded by a command, not the new year";
}

TEST_F(JournalCommandsTest, UndoPutsTheFolderBackAsBeforeTheLatestCommitAndCanItselfBeUndone) {
  Outcome o = run(kUndoCommand, dir.path(), {});
  EXPECT_EQ(o.status, kExitSuccess) << o.err;
  EXPECT_NE(o.out.find("   4  "), std::string::npos) << o.out;
  EXPECT_NE(o.out.find("undo 3  DAILYTOT.TMP OWNERMAS TMSTATS.TMP"), std::string::npos) << o.out;
  // The per-day files did not exist before the day: they are removed.
  EXPECT_EQ(dataFiles(dir), afterOwner);
  EXPECT_FALSE(dir.read("DAILYTOT.TMP"));

  o = run(kUndoCommand, dir.path(), {});
  EXPECT_EQ(o.status, kExitSuccess) << o.err;
  EXPECT_NE(o.out.find("undo 4"), std::string::npos) << o.out;
  EXPECT_EQ(dataFiles(dir), afterDay);
  EXPECT_EQ(historyLines().size(), 5u);
}

TEST_F(JournalCommandsTest, RestoreMakesTheFolderAsRightAfterTheCommit) {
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
  EXPECT_EQ(historyLines().size(), 3u);
}

TEST(JournalCommandsUsage, BadArgumentsGetTheUsageLineAndTouchNothing) {
  struct Case {
    const Command* command;
    std::vector<std::string> arguments;
    const char* usage;
  };
  const std::vector<Case> cases = {
      {&kHistoryCommand, {"x"}, "usage: league [-C DIR] history\n"},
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
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"OWNERMAS"}) << command->name;
  }
}

}  // namespace
}  // namespace league::testing
