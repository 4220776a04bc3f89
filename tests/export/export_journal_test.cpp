// The export and print commands reading a real journal: the season's days as the history
// left them, a day reprinted from that day's commit, and an export running while another
// process goes on committing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <sstream>

#include "app/commands/command.h"
#include "app/commands/exit_status.h"
#include "export/season_fixture.h"
#include "league/journal/journal.h"
#include "league/posix_file_store.h"
#include "reports/fixture_league.h"
#include "stats/daily_report.h"
#include "support/command_run.h"
#include "support/fake_printer.h"
#include "support/scoped_environment.h"
#include "support/scripted_keys.h"
#include "support/temp_dir.h"
#include "support/test_session.h"

namespace league::testing {
namespace {

// The two numbers are the owners' season points. Names, telephones and teams are fixed, so two
// states made here differ in OWNERMAS by points alone.
std::vector<OwnerRecord> owners(float first, float second) {
  return {{1, "ANN", "555-0101", "ACES", first}, {2, "BOB", "555-0102", "BEARS", second}};
}

// The four files a stats day of two owners leaves; its one entry carries the date.
FolderState dayState(const std::string& date, float first, float second, float day1, float day2) {
  // first and second are season points, day1 and day2 the points of that day alone. The caller
  // must keep them in step: MAY 2 passes 9 and 10 with 4 and 7 because MAY 1 ended at 5 and 3. The
  // one roster entry belongs to owner 1 and carries that owner's season points, while the
  // TMSTATS.TMP line carries the day's.
  return {{"OWNERMAS", ownersFile(owners(first, second))},
          {"TMPLAYER", playersFile({player(1, "R", "JONES", "BOSTON", {1, 1, 1, 1, 0, 4, first})})},
          {"DAILYTOT.TMP", dailyTotalsFile(date, owners(first, second), {day1, day2})},
          {"TMSTATS.TMP",
           entryLines(player(1, "R", "JONES " + date, "BOSTON", {1, 1, 1, 1, 0, 4, day1}))}};
}

CommandRun run(const Command& command, const std::string& folder,
               std::vector<std::string> arguments) {
  return runCommand(command, folder, std::move(arguments));
}

// Builds a journal of nine commits before each test. The tests name commits by number, so adding
// or moving a commit in SetUp shifts the numbers they expect.
class ExportFromJournal : public ::testing::Test {
 protected:
  // The season under test starts at commit 3, and its standing days are commits 4, 5 and 8. Commit
  // 6 is undone by 7, and commit 9 changes an owner without adding a day.
  void SetUp() override {
    auto j = Journal::openForWriting(dir.path());
    auto commit = [&](std::string what, FolderState files, bool seasonStart = false) {
      ASSERT_EQ(j->record({{std::move(what), std::move(files), seasonStart}}).size(), 1u);
    };
    // Last season: one day. Then a new year, and this season's days, one of them undone.
    commit("new year",
           {{"OWNERMAS", std::string(kOwnerTerminatorLine)},
            {"TMPLAYER", std::string(kPlayerTerminatorLine)}},
           true);                                                    // 1
    commit("stats APRIL 30", dayState("APRIL 30", 50, 60, 50, 60));  // 2
    // The second season start puts the totals back to 0 and empties the roster, so APRIL 30 with
    // its 50 and 60 points must not show up in any export of the current season.
    commit(
        "new year",
        {{"OWNERMAS", ownersFile(owners(0, 0))}, {"TMPLAYER", std::string(kPlayerTerminatorLine)}},
        true);                                               // 3
    // Season points grow by each day's points: 5 and 3, then 5+4=9 and 3+7=10, then 9+0=9 and
    // 10+20=30.
    commit("stats MAY 1", dayState("MAY 1", 5, 3, 5, 3));    // 4
    commit("stats MAY 2", dayState("MAY 2", 9, 10, 4, 7));   // 5
    commit("stats MAY 3", dayState("MAY 3", 9, 30, 0, 20));  // 6
    // An undo is recorded as a commit of its own, holding the files as they stood before the
    // undone one, here those of MAY 2. The second MAY 3 therefore counts on from 9 and 10 to 12
    // and 11.
    commit("undo 6", dayState("MAY 2", 9, 10, 4, 7));        // 7
    commit("stats MAY 3", dayState("MAY 3", 12, 11, 3, 1));  // 8
    // Only OWNERMAS is in this commit. It renames BOB and keeps the points at 12 and 11, so a test
    // can tell the current owners file from the one of the latest stats day.
    commit("owner update", {{"OWNERMAS", ownersFile({{1, "ANN", "555-0101", "ACES", 12},
                                                     {2, "BOB B.", "555-0102", "BEARS", 11}})}});
    // Ends the writing journal before the folder is opened again for reading.
    j.reset();
    // The folder's files as the last commit left them.
    latest = Journal::openForReading(dir.path())->latestState();
    for (const auto& [name, bytes] : latest)
      if (bytes) dir.write(name, *bytes);
  }
  // A name that the state holds without bytes must still be absent from the folder, since reading
  // a missing file gives no value either.
  void expectDataFilesUnchanged() {
    for (const auto& [name, bytes] : latest) EXPECT_EQ(dir.read(name), bytes) << name;
  }

  // The league's folder, the exports and the printed paper are kept apart, so an export cannot add
  // to the files being compared. paper must stay declared before printerSetting, whose initializer
  // asks it for a path.
  TempDir dir, out, paper;
  FolderState latest;
  // Reports go to paper.txt.
  ScopedEnvironment printerSetting{"LEAGUE_PRINTER", paper.file("paper.txt")};
};

// Days are numbered by their place among the standing ones, so commit 8 is day 3. The standings
// take the name BOB B. from commit 9 but the latest day's points, 3 and 1, from commit 8.
TEST_F(ExportFromJournal, TheSeasonsStandingDays) {
  CommandRun r = run(kExportCommand, dir.path(), {out.file("site")});
  ASSERT_EQ(r.status, kExitSuccess) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "exported 2 teams, 1 player and 3 stats days (commit 9) into " +
                       out.file("site") + "\n");
  EXPECT_EQ(out.read("site/days.csv"),
            "day,date,team 1 points,team 1 season points,team 2 points,team 2 season points\r\n"
            "1,MAY 1,5,5,3,3\r\n2,MAY 2,4,9,7,10\r\n3,MAY 3,3,12,1,11\r\n");
  EXPECT_EQ(out.read("site/standings.csv"),
            "rank,team number,owner name,fantasy team name,season points,latest day points\r\n"
            "1,1,ANN,ACES,12,3\r\n2,2,BOB B.,BEARS,11,1\r\n");
  EXPECT_NE(out.read("site/league.json")->find("\"commit\": 9"), std::string::npos);
  expectDataFilesUnchanged();
}

// Without a date the latest standing day is printed; with one, the day entered under it, and both
// spellings of the option are tried. The expected text is what selection 7 prints from the
// journal's state after that day's commit, not from the folder's present files.
TEST_F(ExportFromJournal, PrintDailyReprintsTheDayFromItsCommit) {
  std::unique_ptr<Journal> j = Journal::openForReading(dir.path());
  struct Case {
    std::vector<std::string> words;
    std::int64_t commit;
    std::string said;
  };
  for (const Case& c :
       {Case{{"daily"}, 8, "day 3 (MAY 3)"}, Case{{"daily", "--date", "MAY 1"}, 4, "day 1 (MAY 1)"},
        Case{{"daily", "--date=MAY 2"}, 5, "day 2 (MAY 2)"}}) {
    // Empties the paper each time round, so that a report left by the case before cannot satisfy
    // this one.
    paper.write("paper.txt", "");
    CommandRun r = run(kPrintCommand, dir.path(), c.words);
    ASSERT_EQ(r.status, kExitSuccess) << r.err;
    EXPECT_EQ(r.out, "printed the daily report of " + c.said + "\n");
    EXPECT_EQ(paper.read("paper.txt"), printedBySelection7(j->stateAfter(c.commit))) << c.said;
    // Takes the five characters after the bracket, which fits dates as long as MAY 3. A longer
    // date in the table would be cut short.
    std::string date = c.said.substr(c.said.find('(') + 1, 5);
    EXPECT_NE(paper.read("paper.txt")->find("DATE OF GAME STATS: " + date + "\r\n"),
              std::string::npos);
  }
  expectDataFilesUnchanged();
}

// SetUp never creates paper.txt, so its absence at the end shows that nothing was sent to the
// printer.
TEST_F(ExportFromJournal, PrintDailyOfADayThatDoesNotStand) {
  // Last season's day, and the undone commit 6's first entry of MAY 3, are not this season's.
  CommandRun r = run(kPrintCommand, dir.path(), {"daily", "--date", "APRIL 30"});
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_EQ(r.err, "league: no stats day of this season was entered as APRIL 30\n");
  EXPECT_EQ(paper.read("paper.txt"), std::nullopt);
}

// Another process commits stats days as fast as it can while exports run: every export is of
// one whole commit, so its standings always agree with its latest day.
TEST_F(ExportFromJournal, AnExportBesideAProgramThatCommits) {
  // The child gets its own copy of the fixture but works on the same folder on disk as the parent.
  pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    auto j = Journal::openForWriting(dir.path());
    // Days 10 to 399 make 390 commits. Team 2 always has twice the season points of team 1, so it
    // leads from the first of them on, and each commit changes the totals in both the owners and
    // the daily totals file.
    for (int day = 10; day < 400; ++day) {
      std::string date = "DAY " + std::to_string(day);
      j->record({{"stats " + date,
                  dayState(date, static_cast<float>(day), static_cast<float>(2 * day), 1, 2)}});
    }
    // Leaves without running destructors or the test framework's own ending. A normal return would
    // destroy the child's copies of the temporary folders while the parent still uses them.
    _exit(0);
  }
  int consistent = 0;
  for (int i = 0; i < 30; ++i) {
    CommandRun r = run(kExportCommand, dir.path(), {out.file("site")});
    ASSERT_EQ(r.status, kExitSuccess) << r.err;
    std::string days = *out.read("site/days.csv");
    // The search starts three bytes from the end to step over the final line end and find the one
    // before the last row. The row is kept with its own line end.
    std::string lastDay = days.substr(days.rfind("\r\n", days.size() - 3) + 2);
    std::string standings = *out.read("site/standings.csv");
    // The latest day's season points of team 2, and the standings' first line (team 2 leads
    // once the writer's days come in).
    std::vector<std::string> fields;
    std::stringstream cells(lastDay.substr(0, lastDay.size() - 2));
    for (std::string f; std::getline(cells, f, ',');) fields.push_back(f);
    ASSERT_EQ(fields.size(), 6u) << lastDay;
    // An export made before the writer's first commit still ends with MAY 3, where team 1 leads,
    // so the check below applies to the writer's days only.
    if (fields[1].starts_with("DAY ")) {
      // For DAY 10 the row is 4,DAY 10,1,10,2,20, so the standings must hold 1,2,BOB,BEARS,20,2.
      // Standings and days taken from different commits would disagree on the season points.
      EXPECT_NE(standings.find("\r\n1,2,BOB,BEARS," + fields[5] + "," + fields[4] + "\r\n"),
                std::string::npos)
          << lastDay << standings;
      ++consistent;
    }
  }
  int status = 0;
  // Waits for the writer before the last export, which can then count the whole season: 3 days
  // from SetUp and 390 from the child.
  waitpid(writer, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  CommandRun r = run(kExportCommand, dir.path(), {out.file("site")});
  EXPECT_NE(r.out.find("393 stats days"), std::string::npos) << r.out;
}

// The page's roster log, read from a real journal, is the history's accounts of this season's
// roster moves, newest first, each dated by its commit.
TEST(ExportRosterLog, IsTheHistorysAccountsOfTheSeasonsRosterMoves) {
  TempDir dir, out;
  // A commit of the player file alone; the other files stay as the commits before left them.
  auto roster = [](std::vector<PlayerRecord> players) {
    return FolderState{{"TMPLAYER", playersFile(players)}};
  };
  const PlayerRecord jones = player(1, "R", "JONES", "BOSTON RED SOX", {});
  const PlayerRecord smith = player(2, "R", "SMITH", "CHICAGO CUBS", {});
  PlayerRecord smithMoved = smith, smithI = smith;
  smithMoved.ownerNumber = 1;
  smithI.ownerNumber = 1;
  smithI.positionCode = "I";
  {
    auto j = Journal::openForWriting(dir.path());
    auto commit = [&](std::string what, FolderState files, bool seasonStart = false) {
      ASSERT_EQ(j->record({{std::move(what), std::move(files), seasonStart}}).size(), 1u);
    };
    // Last season's move is not this season's.
    commit("new year", {{"OWNERMAS", ownersFile(owners(0, 0))}, {"TMPLAYER", playersFile({})}},
           true);                                                              // 1
    commit("player entry", roster({player(2, "R", "OLD", "N.Y. METS", {})}));  // 2
    commit("new year", {{"OWNERMAS", ownersFile(owners(0, 0))}, {"TMPLAYER", playersFile({})}},
           true);                                    // 3
    commit("player entry", roster({jones, smith}));  // 4
    // dayState brings a roster of its own, which is replaced here by the two players with new
    // totals. Commit 5 then changes points only and must add no line to the log.
    FolderState day = dayState("MAY 1", 5, 3, 5, 3);
    PlayerRecord scored = jones, scoredSmith = smith;
    scored.totalPoints = 5;
    scoredSmith.totalPoints = 3;
    day["TMPLAYER"] = playersFile({scored, scoredSmith});
    commit("stats MAY 1", day);  // 5
    // Gives both variants the 3 points SMITH has since commit 5, so commit 6 differs from it by
    // the owner number alone and commit 7 from 6 by the code alone.
    smithMoved.totalPoints = smithI.totalPoints = 3;
    commit("player update", roster({scored, smithMoved}));  // 6
    commit("player update", roster({scored, smithI}));      // 7
    commit("undo 7", roster({scored, smithMoved}));         // 8
    commit("owner update", {{"OWNERMAS", ownersFile({{1, "ANN", "555-0101", "ACES", 5},
                                                     {2, "BOB B.", "555-0102", "BEARS", 3}})}});
  }
  CommandRun history = run(kHistoryCommand, dir.path(), {});
  ASSERT_EQ(history.status, kExitSuccess) << history.err;
  ASSERT_EQ(run(kExportCommand, dir.path(), {out.file("site")}).status, kExitSuccess);
  std::string page = *out.read("site/index.html");
  std::vector<std::string> log;
  for (std::size_t at = page.find("<span class=\"move\">"); at != std::string::npos;
       at = page.find("<span class=\"move\">", at + 1)) {
    // The opening tag is 19 characters long; the text runs from there to the closing tag.
    std::size_t start = at + 19;
    log.push_back(page.substr(start, page.find("</span>", start) - start));
  }
  const std::string arrow = "\xE2\x86\x92";
  // Undoing commit 7 does not take its line away but adds the opposite move above it. Within
  // commit 4 the two players stand in roster order.
  const std::vector<std::string> expected = {
      "SMITH (CHICAGO CUBS): code I " + arrow + " R",      // 8
      "SMITH (CHICAGO CUBS): code R " + arrow + " I",      // 7
      "SMITH (CHICAGO CUBS): owner 2 " + arrow + " 1",     // 6
      "JONES (BOSTON RED SOX) added for owner 1, code R",  // 4
      "SMITH (CHICAGO CUBS) added for owner 2, code R",    // 4
  };
  EXPECT_EQ(log, expected);
  // Each is a line of the history's account; last season's move is in the history only.
  for (const std::string& line : expected)
    EXPECT_NE(history.out.find("\n      " + line + "\n"), std::string::npos) << line;
  // OLD was entered in commit 2, before the second new year. The exact comparison above has
  // already shown that the page leaves this line out.
  EXPECT_NE(history.out.find("\n      OLD (N.Y. METS) added for owner 2, code R\n"),
            std::string::npos);
  // Each dated by its commit.
  std::size_t dated = 0;
  for (std::size_t at = page.find("<li><time>"); at != std::string::npos;
       at = page.find("<li><time>", at + 1))
    ++dated;
  EXPECT_EQ(dated, expected.size());
}
}  // namespace
}  // namespace league::testing
