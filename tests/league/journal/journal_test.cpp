/*
 * Checks what a journal keeps of a league folder by recording commits in a temporary folder and
 * reading them back as folder states, history and run entries. Commits number from 1, and a state
 * is rebuilt by laying the commits' changes over an empty folder. Several tests close the writer
 * and open the journal again, so the values they compare come from disk and not from the object
 * that wrote them. Others turn to what must fail: recording through a reader, a journal path that
 * holds something else, and a folder without write permission.
 */
#include "league/journal/journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>

#include "console/league_error.h"
#include "league/journal/folder_recovery.h"
#include "support/raised_number.h"
#include "support/temp_dir.h"

namespace league {
namespace {

// The state before commit 1. Absent files are listed with nullopt, not left out, because comparing
// two states compares their keys too.
const FolderState kNothing = {{"OWNERMAS", std::nullopt},
                              {"TMPLAYER", std::nullopt},
                              {"TMSTATS.TMP", std::nullopt},
                              {"DAILYTOT.TMP", std::nullopt},
                              {"CLUBLIST", std::nullopt}};

// Lays changes over a copy, so the caller's state stays as it was. A nullopt change overwrites the
// value but keeps the key, which is how a removed file ends up equal to its entry in kNothing.
FolderState with(FolderState state, const FolderState& changes) {
  for (const auto& [name, bytes] : changes) state[name] = bytes;
  return state;
}

TEST(JournalTest, AFolderWithoutAJournalHasNothingToRead) {
  TempDir dir;
  EXPECT_EQ(Journal::openForReading(dir.path()), nullptr);
  // Looking for a journal must not create one.
  EXPECT_FALSE(dir.read(kJournalName));
}

TEST(JournalTest, EveryCommitKeepsTheWholeFolderAsItStood) {
  TempDir dir;
  const FolderState first = {{"OWNERMAS", "0,\"\",\"\",\"\",0\r\n"},
                             {"TMPLAYER", "0,\"\",\"\",\"\",0,0,0,0,0,0,0\r\n"}};
  // TMPLAYER is not named here, so the state after commit 2 must still carry its bytes from commit
  // 1.
  const FolderState second = {{"OWNERMAS", "1,\"A\",\"\",\"T\",0\r\n0,\"\",\"\",\"\",0\r\n"},
                              {"TMSTATS.TMP", ""}};
  const FolderState third = {{"TMSTATS.TMP", std::nullopt}, {"DAILYTOT.TMP", "x"}};
  {
    auto j = Journal::openForWriting(dir.path());
    EXPECT_EQ(j->record({{"new year", first, true}}), std::vector<std::int64_t>{1});
    EXPECT_EQ(j->record({{"owner entry", second}}), std::vector<std::int64_t>{2});
    EXPECT_EQ(j->record({{"changed outside the program", third}}), std::vector<std::int64_t>{3});
  }
  auto j = Journal::openForReading(dir.path());
  ASSERT_NE(j, nullptr);
  EXPECT_EQ(j->stateAfter(0), kNothing);
  EXPECT_EQ(j->stateAfter(1), with(kNothing, first));
  EXPECT_EQ(j->stateAfter(2), with(with(kNothing, first), second));
  // An empty file and a removed one are two different states.
  EXPECT_EQ(j->stateAfter(2).at("TMSTATS.TMP"), std::optional<std::string>(""));
  EXPECT_EQ(j->latestState(), with(with(with(kNothing, first), second), third));
  EXPECT_EQ(j->latestNumber(), 3);

  const std::vector<CommitInfo> h = j->history();
  ASSERT_EQ(h.size(), 3u);
  EXPECT_EQ(h[0].number, 1);
  EXPECT_EQ(h[0].what, "new year");
  EXPECT_EQ(h[0].files, (std::vector<std::string>{"OWNERMAS", "TMPLAYER"}));
  EXPECT_TRUE(h[0].seasonStart);
  EXPECT_EQ(h[1].what, "owner entry");
  EXPECT_EQ(h[1].files, (std::vector<std::string>{"OWNERMAS", "TMSTATS.TMP"}));
  EXPECT_FALSE(h[1].seasonStart);
  // A removal counts as a change: TMSTATS.TMP is listed though commit 3 only takes it away. Names
  // come back sorted, not in the order third was written.
  EXPECT_EQ(h[2].files, (std::vector<std::string>{"DAILYTOT.TMP", "TMSTATS.TMP"}));
  EXPECT_NEAR(static_cast<double>(h[2].unixTime), static_cast<double>(std::time(nullptr)), 60);
  ASSERT_TRUE(j->commit(2));
  EXPECT_EQ(j->commit(2)->what, "owner entry");
  EXPECT_FALSE(j->commit(9));
}

TEST(JournalTest, OnlyTheFilesThatChangeAreRecordedAndANoChangeIsNoCommit) {
  TempDir dir;
  auto j = Journal::openForWriting(dir.path());
  j->record({{"new year", {{"OWNERMAS", "a"}, {"TMPLAYER", "b"}}}});
  EXPECT_EQ(j->record({{"player update", {{"OWNERMAS", "a"}, {"TMPLAYER", "c"}}}}),
            std::vector<std::int64_t>{2});
  // OWNERMAS was handed over again with the same "a", so only TMPLAYER, going from "b" to "c",
  // belongs to commit 2.
  EXPECT_EQ(j->commit(2)->files, std::vector<std::string>{"TMPLAYER"});
  // The empty result also means that no number is used up: the next two commits are 3 and 4.
  EXPECT_TRUE(j->record({{"owner update", {{"OWNERMAS", "a"}}}}).empty());
  // Two commits in one transaction: the second is judged against the first.
  EXPECT_EQ(j->record({{"changed outside the program", {{"OWNERMAS", "z"}}},
                       {"owner update", {{"OWNERMAS", "z"}, {"TMPLAYER", "d"}}}}),
            (std::vector<std::int64_t>{3, 4}));
  // Commit 3 already set OWNERMAS to "z", so commit 4 has only TMPLAYER to list, even though both
  // were recorded in one call.
  EXPECT_EQ(j->commit(4)->files, std::vector<std::string>{"TMPLAYER"});
  EXPECT_EQ(j->latestNumber(), 4);
}

TEST(JournalTest, IdenticalBytesAreStoredOnce) {
  TempDir dir;
  auto j = Journal::openForWriting(dir.path());
  const std::string big(200000, 'x');
  j->record({{"one", {{"TMPLAYER", big}}}});
  // Both sizes are read straight after a checkpoint, so that they are compared in the same
  // condition.
  j->checkpoint();
  const std::int64_t once = j->sizeOnDisk();
  for (int i = 0; i < 10; ++i) {
    j->record({{"away", {{"TMPLAYER", "small"}}}});
    j->record({{"back", {{"TMPLAYER", big}}}});
  }
  j->checkpoint();
  // Storing the big text again on each of the ten returns would add 2,000,000 bytes. The allowance
  // of 100,000 is half of one copy, so even a single repeat fails.
  EXPECT_LT(j->sizeOnDisk(), once + 100000);
  // Commit 1 and ten pairs make 21 commits: "away" takes the even numbers, "back" the odd ones.
  EXPECT_EQ(j->stateAfter(21).at("TMPLAYER"), big);
  EXPECT_EQ(j->stateAfter(20).at("TMPLAYER"), "small");
}

TEST(JournalTest, ACommitStaysUnappliedUntilMarked) {
  TempDir dir;
  auto j = Journal::openForWriting(dir.path());
  EXPECT_FALSE(j->unapplied());
  j->record({{"new year", {{"OWNERMAS", "a"}}}});
  j->record({{"owner entry", {{"OWNERMAS", "b"}}}});
  // With commits 1 and 2 both waiting, the answer is the earliest of them, not the latest.
  EXPECT_EQ(j->unapplied(), 1);
  j->markApplied();
  EXPECT_FALSE(j->unapplied());
  j->record({{"owner update", {{"OWNERMAS", "c"}}}});
  // Closed first, so that the 3 below must come from what is stored in the folder.
  j.reset();
  EXPECT_EQ(Journal::openForWriting(dir.path())->unapplied(), 3);
}

// A start that records a hand edit as "changed outside the program" leaves that commit in
// place: a second hand edit before the next save is recorded in turn at the next start, never
// overwritten by the first edit's bytes rolled forward.
TEST(JournalTest, AFileEditedByHandTwiceBetweenSavesKeepsTheLatestEdit) {
  TempDir dir;
  dir.write("OWNERMAS", "1,\"A\",\"\",\"T\",0\r\n0,\"\",\"\",\"\",0\r\n");
  recoverFolder(dir.path());
  dir.write("OWNERMAS", "1,\"B\",\"\",\"T\",0\r\n0,\"\",\"\",\"\",0\r\n");
  recoverFolder(dir.path());
  const std::string latest = "1,\"C\",\"\",\"T\",0\r\n0,\"\",\"\",\"\",0\r\n";
  dir.write("OWNERMAS", latest);
  recoverFolder(dir.path());
  EXPECT_EQ(dir.read("OWNERMAS"), latest);
  std::unique_ptr<Journal> j = Journal::openForReading(dir.path());
  ASSERT_TRUE(j);
  // One commit for each start, the first included: it found a file that no commit had yet
  // recorded.
  EXPECT_EQ(j->history().size(), 3u);
  EXPECT_EQ(j->latestState().at("OWNERMAS"), latest);
  EXPECT_FALSE(j->unapplied());
}

TEST(JournalTest, TheUnfinishedRunWaitsUntilItsCommitEndsIt) {
  TempDir dir;
  {
    auto j = Journal::openForWriting(dir.path());
    j->record({{"new year", {{"OWNERMAS", "a"}}}});
    EXPECT_FALSE(j->unfinishedRun());
    j->startRun("JULY 4 1990");
    j->addRunEntry("first");
    // The length is given because a plain literal would end at the zero byte and keep only "se".
    j->addRunEntry(std::string("se\0cond", 7));
  }
  {
    auto j = Journal::openForWriting(dir.path());
    auto run = j->unfinishedRun();
    ASSERT_TRUE(run);
    EXPECT_EQ(run->date, "JULY 4 1990");
    // The base is the latest commit number at the time the run started: 1 here, and 2 for the run
    // started after "owner update".
    EXPECT_EQ(run->base, 1);
    EXPECT_EQ(run->entries, (std::vector<std::string>{"first", std::string("se\0cond", 7)}));
    // A commit that is not the run's keeps it.
    j->record({{"owner update", {{"OWNERMAS", "b"}}}});
    EXPECT_TRUE(j->unfinishedRun());
    // A new run replaces it.
    j->startRun("JULY 5");
    EXPECT_EQ(j->unfinishedRun()->entries.size(), 0u);
    EXPECT_EQ(j->unfinishedRun()->base, 2);
    j->addRunEntry("x");
    // The commit and the end of the run go in through one call, unlike dropRun below, which ends a
    // run with no commit.
    j->record({{"stats JULY 5", {{"TMSTATS.TMP", "x"}}}}, RunOnRecord::kEnd);
    EXPECT_FALSE(j->unfinishedRun());
    j->startRun("JULY 6");
    j->dropRun();
    EXPECT_FALSE(j->unfinishedRun());
  }
}

TEST(JournalTest, AReaderSeesEachCommitWhole) {
  TempDir dir;
  auto writer = Journal::openForWriting(dir.path());
  writer->record({{"new year", {{"OWNERMAS", "a"}, {"TMPLAYER", "b"}}}});
  auto reader = Journal::openForReading(dir.path());
  EXPECT_EQ(reader->latestNumber(), 1);
  writer->record({{"stats X", {{"OWNERMAS", "c"}, {"TMPLAYER", "d"}}}});
  // The reader was opened before this commit and sees it without being opened again.
  EXPECT_EQ(reader->latestState().at("OWNERMAS"), "c");
  EXPECT_EQ(reader->latestState().at("TMPLAYER"), "d");
  EXPECT_EQ(reader->history().size(), 2u);
  EXPECT_EQ(raisedNumber([&] {
              reader->record({{"x", {{"OWNERMAS", "e"}}}});
            }),
            kErrWriteProtected);
}

TEST(JournalTest, TextsAndBytesAreStoredAsTheyAreNeverAsSql) {
  TempDir dir;
  auto j = Journal::openForWriting(dir.path());
  const std::string what = "stats '); DROP TABLE commits; --";
  // Six bytes: a, zero, both kinds of quote, CR and LF. The explicit count carries the text past
  // the zero.
  const std::string bytes = std::string("a\0'\"\r\n", 6);
  j->record({{what, {{"OWNERMAS", bytes}}}});
  EXPECT_EQ(j->history().at(0).what, what);
  EXPECT_EQ(j->latestState().at("OWNERMAS"), bytes);
}

TEST(JournalTest, AJournalThatIsNotARegularFileIsRefused) {
  TempDir dir;
  TempDir elsewhere;
  const std::string path = dir.file(kJournalName);
  struct Case {
    const char* what;
    // Returns void because the ASSERT macros leave their function with a bare return. A failed
    // setup therefore ends only the lambda, and the loop goes on.
    std::function<void()> make;
  };
  const std::vector<Case> cases = {
      {"symbolic link",
       [&] { ASSERT_EQ(::symlink(elsewhere.file("X.DB").c_str(), path.c_str()), 0); }},
      {"fifo", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }},
      {"folder", [&] { ASSERT_EQ(::mkdir(path.c_str(), 0755), 0); }},
      {"damaged", [&] { dir.write(kJournalName, std::string(4096, 'x')); }},
  };
  for (const Case& c : cases) {
    // Clears the previous case's object, a folder included. A symbolic link is removed itself, not
    // its target.
    std::filesystem::remove_all(path);
    c.make();
    EXPECT_GT(raisedNumber([&] { Journal::openForWriting(dir.path()); }), 100) << c.what;
    // history() is part of the attempt, so an error raised at the first query counts as well as
    // one raised on opening.
    EXPECT_GT(raisedNumber([&] { Journal::openForReading(dir.path())->history(); }), 100) << c.what;
    // The link's target does not exist beforehand, so finding it here would mean that opening
    // created it.
    EXPECT_FALSE(elsewhere.read("X.DB")) << c.what << ": written through the link";
  }
}

TEST(JournalTest, AWriteProtectedFolderCannotTakeAJournal) {
  TempDir dir;
  ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
  // Root writes anywhere: the child gives up root first.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first, since a process that has given up root can no longer change it. Exit
    // code 2 keeps a failure here apart from a wrong error number, which gives 1. The child leaves
    // by _exit so that destructors and exit handlers copied from the parent do not run in it.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    const int number = raisedNumber([&] { Journal::openForWriting(dir.path()); });
    // The exit code says only pass or fail, so the number itself goes to stderr, which is
    // unbuffered and loses nothing at _exit.
    if (number != kErrWriteProtected) std::fprintf(stderr, "raised %d\n", number);
    ::_exit(number == kErrWriteProtected ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_FALSE(dir.read(kJournalName));
}

}  // namespace
}  // namespace league
