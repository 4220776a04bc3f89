// The export and print commands in-process, and the reading of a league's history they rest
// on, over a made-up history.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "app/commands/command.h"
#include "app/commands/daily_reprint.h"
#include "app/commands/exit_status.h"
#include "app/version.h"
#include "export/exports.h"
#include "export/league_history.h"
#include "export/season_fixture.h"
#include "reports/fixture_league.h"
#include "stats/daily_report.h"
#include "support/command_run.h"
#include "support/dialogue.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "support/test_session.h"

namespace league::testing {
namespace {

// A history held in memory: each commit with the complete files after it.
class MadeUpHistory : public LeagueHistory {
 public:
  // Lays the changed files over the state the previous commit left, so a file not named carries
  // over. An empty change list, as for a daily report, still makes a commit with a full state of
  // its own.
  void commit(std::string what, FolderState changes) {
    FolderState state = states_.empty() ? FolderState{} : states_.back();
    for (auto& [name, bytes] : changes) state[name] = bytes;
    // The size is taken before the entry is added, so the first commit is number 1. entries_ and
    // states_ must grow together, because stateAfter finds a state by its commit number.
    entries_.push_back({static_cast<std::int64_t>(entries_.size()) + 1, std::move(what)});
    states_.push_back(std::move(state));
  }
  std::vector<HistoryEntry> history() override { return entries_; }
  // Commit n lies at index n - 1. A number outside the history, 0 included, makes at() throw
  // std::out_of_range instead of returning some other state.
  FolderState stateAfter(std::int64_t commit) override {
    ++statesRead;
    return states_.at(static_cast<std::size_t>(commit - 1));
  }
  int statesRead = 0;

 private:
  std::vector<HistoryEntry> entries_;
  std::vector<FolderState> states_;
};

// Names and numbers are fixed, so two states made with this differ in season points alone.
std::vector<OwnerRecord> twoOwners(float first, float second) {
  return {{1, "ANN", "555", "ACES", first}, {2, "BOB", "555", "BEARS", second}};
}

// The files as a stats day leaves them: first and second are the season points with the day
// already added, day1 and day2 the points of that day. The caller must keep them consistent, since
// nothing is added up here. The date is part of the player's name, which makes each date's
// TMSTATS.TMP different.
FolderState dayFiles(const std::string& date, float first, float second, float day1, float day2) {
  return {{"OWNERMAS", ownersFile(twoOwners(first, second))},
          {"DAILYTOT.TMP", dailyTotalsFile(date, twoOwners(first, second), {day1, day2})},
          {"TMSTATS.TMP",
           entryLines(player(1, "R", "JONES " + date, "BOSTON", {1, 1, 1, 1, 0, 4, day1}))}};
}

// new year, two owners, three stats days, the third undone, a fourth entered under the
// first day's date.
MadeUpHistory seasonWithAnUndo() {
  // The tests below name commits by number, so inserting one here shifts their expectations. The
  // points run 5 and 3, then 5 + 4 = 9 and 3 + 7 = 10, then 9 and 20; the undo puts back 9 and 10,
  // and the last day makes them 10 and 10.
  MadeUpHistory h;
  // Both files start with their terminator line alone, which is a league without owners or
  // players.
  h.commit("new year", {{"OWNERMAS", std::string(kOwnerTerminatorLine)},
                        {"TMPLAYER", std::string(kPlayerTerminatorLine)}});
  h.commit("owner entry", {{"OWNERMAS", ownersFile(twoOwners(0, 0))}});
  h.commit("stats MAY 1", dayFiles("MAY 1", 5, 3, 5, 3));  // 3
  h.commit("daily report", {});
  h.commit("stats MAY 2", dayFiles("MAY 2", 9, 10, 4, 7));   // 5
  h.commit("stats MAY 3", dayFiles("MAY 3", 9, 20, 0, 10));  // 6
  h.commit("undo 6", dayFiles("MAY 2", 9, 10, 4, 7));
  h.commit("stats MAY 1", dayFiles("MAY 1", 10, 10, 1, 0));  // 8
  return h;
}

// Commit 6 was undone by commit 7 and drops out, leaving days from commits 3, 5 and 8, which the
// CSV numbers 1 to 3 without a gap. The two days called MAY 1 stay separate, so a date does not
// identify a day.
TEST(ExportHistory, TheSeasonsDaysWithTheFilesEachLeft) {
  MadeUpHistory h = seasonWithAnUndo();
  LeagueSnapshot s = snapshotOfHistory(h);
  EXPECT_EQ(s.commit, 8);
  ASSERT_EQ(s.days.size(), 3u);
  EXPECT_EQ(s.days[0].commit, 3);
  EXPECT_EQ(s.days[1].commit, 5);
  EXPECT_EQ(s.days[2].commit, 8);
  EXPECT_EQ(s.days[1].date, "MAY 2");
  EXPECT_EQ(daysCsv(viewOf(s)),
            "day,date,team 1 points,team 1 season points,team 2 points,team 2 season points\r\n"
            "1,MAY 1,5,5,3,3\r\n2,MAY 2,4,9,7,10\r\n3,MAY 1,1,10,0,10\r\n");
  // Both owners have 10 points and share rank 1; the second column is the team number. The latest
  // day's points, 1 and 0, come from commit 8.
  EXPECT_EQ(standingsCsv(viewOf(s)),
            "rank,team number,owner name,fantasy team name,season points,latest day points\r\n"
            "1,1,ANN,ACES,10,1\r\n1,2,BOB,BEARS,10,0\r\n");
}

// With no commits, any call of stateAfter would throw, so this also shows that the snapshot asks
// for no state when there is none.
TEST(ExportHistory, AnEmptyHistoryIsAnEmptyLeague) {
  MadeUpHistory h;
  LeagueSnapshot s = snapshotOfHistory(h);
  EXPECT_EQ(s.commit, std::nullopt);
  EXPECT_TRUE(s.days.empty());
}

// Without a date the latest day is chosen. A date entered twice means its latest day, so MAY 1
// gives commit 8 and not 3. The number of a day is its place in the season: MAY 2 is day 2
// although its commit is 5.
TEST(ExportHistory, TheDayToReprint) {
  MadeUpHistory h = seasonWithAnUndo();
  std::vector<StandingDay> days = standingDays(h.history());
  EXPECT_EQ(dayToReprint(days, std::nullopt)->commit, 8);
  EXPECT_EQ(dayToReprint(days, "MAY 1")->commit, 8);
  EXPECT_EQ(dayToReprint(days, "MAY 2")->number, 2);
  // Undone, so not a day of the season.
  EXPECT_EQ(dayToReprint(days, "MAY 3"), std::nullopt);
  // A season without days has nothing to reprint, which is an empty result and no error.
  EXPECT_EQ(dayToReprint({}, std::nullopt), std::nullopt);
}

// ---- the reprint ---------------------------------------------------------------------------

struct ReprintCase {
  // The folder's files before the reprint and the outcome it must report; the name becomes the
  // test's suffix.
  const char* name;
  FolderState files;
  Reprint result;
};

class ExportReprint : public ::testing::TestWithParam<ReprintCase> {};

// The expected paper is worked out by printedBySelection7 from the same files, so the reprint is
// compared byte for byte with the fixture's own rendering. Without daily totals the port must
// receive nothing.
TEST_P(ExportReprint, PrintsWhatSelection7PrintedAndChangesNothing) {
  FolderState files = GetParam().files;
  FakePrinter port;
  Printer printer(port);
  EXPECT_EQ(reprintDailyReport(files, printer), GetParam().result);
  EXPECT_EQ(port.bytes, GetParam().result == Reprint::kNoDailyTotals ? std::string()
                                                                     : printedBySelection7(files));
  // The comparison counts as 1 when true, so no job is ended when there are no daily totals and
  // exactly one in the other cases, even for a day without owners.
  EXPECT_EQ(port.endedJobs, 1 - (GetParam().result == Reprint::kNoDailyTotals));
}

// A complete day with all four files present. SetUp writes these to disk by dereferencing each
// value, so none of them may be empty optionals.
FolderState fixtureDay() {
  FixtureLeague league = fixtureLeague();
  return {{"OWNERMAS", ownerFileBytes(league.owners, league.ownerCount)},
          {"TMPLAYER", playerFileBytes(league.players, league.playerCount, Split::kUpdate)},
          {"TMSTATS.TMP", fixtureStatsFile()},
          {"DAILYTOT.TMP", fixtureDailyTotalsFile()}};
}

// Works on its own copy of the files. An empty optional stands for a file that is not there, while
// an empty string is a file with no bytes; the cases below need both.
FolderState with(FolderState files, const std::string& name, std::optional<std::string> bytes) {
  files[name] = std::move(bytes);
  return files;
}

// Terminator lines already at the end of TMSTATS.TMP must not change the outcome. An empty and a
// missing statistics file both give the owners' part alone, whereas a missing DAILYTOT.TMP stops
// the reprint. A DAILYTOT.TMP with just its date and terminator counts as present, but without
// owners.
INSTANTIATE_TEST_SUITE_P(
    Days, ExportReprint,
    ::testing::Values(
        ReprintCase{"AWholeDay", fixtureDay(), Reprint::kPrinted},
        ReprintCase{"PrintedBeforeSoItsFileHasTerminators",
                    with(fixtureDay(), "TMSTATS.TMP",
                         fixtureStatsFile() + std::string(kPlayerTerminatorLine) +
                             std::string(kPlayerTerminatorLine)),
                    Reprint::kPrinted},
        ReprintCase{"NoEntries", with(fixtureDay(), "TMSTATS.TMP", ""), Reprint::kOwnersOnly},
        ReprintCase{"NoStatsFile", with(fixtureDay(), "TMSTATS.TMP", std::nullopt),
                    Reprint::kOwnersOnly},
        ReprintCase{"NoOwners",
                    with(fixtureDay(), "DAILYTOT.TMP",
                         RecordLine().text("MAY 1").end() + std::string(kDailyTotalTerminatorLine)),
                    Reprint::kNoOwners},
        ReprintCase{"NoDailyTotals", with(fixtureDay(), "DAILYTOT.TMP", std::nullopt),
                    Reprint::kNoDailyTotals}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExportReprintFaults, APrinterErrorAbandonsTheJob) {
  FakePrinter port;
  // The port fails partway through the report with error 27, which must reach the caller with its
  // number unchanged. The job is then abandoned, not ended, so a partial report is not counted as
  // finished.
  port.failAfter(100, 27);
  Printer printer(port);
  try {
    reprintDailyReport(fixtureDay(), printer);
    FAIL() << "no error";
  } catch (const LeagueError& e) {
    EXPECT_EQ(e.number, 27);
  }
  EXPECT_EQ(port.abandonedJobs, 1);
  EXPECT_EQ(port.endedJobs, 0);
}

// ---- the commands in-process ---------------------------------------------------------------

CommandRun run(const Command& command, const std::string& folder,
               std::vector<std::string> arguments) {
  return runCommand(command, folder, std::move(arguments));
}

// Runs the commands on a real folder holding the fixture's day, with separate folders for exports
// and for printed paper. That separation lets a test show that the league's own folder was left
// alone.
class ExportCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& [name, bytes] : fixtureDay()) dir.write(name, *bytes);
    // Taken after the files are written, so it describes the folder as a command finds it.
    // bytesBefore follows the same order, which expectFolderUnchanged relies on when it pairs the
    // two by index.
    before = dir.listing();
    for (const std::string& name : before) bytesBefore.push_back(*dir.read(name));
  }
  // The listing catches files added or removed, and the bytes catch files rewritten under the same
  // name.
  void expectFolderUnchanged() {
    EXPECT_EQ(dir.listing(), before);
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(dir.read(before[i]), bytesBefore[i]);
  }

  // paper must be declared before printerSetting, whose initialiser asks it for a path: members
  // are built in order of declaration.
  TempDir dir, out, paper;
  std::vector<std::string> before, bytesBefore;
  // Reports go to paper.txt.
  ScopedEnvironment printerSetting{"LEAGUE_PRINTER", paper.file("paper.txt")};
};

TEST_F(ExportCommands, UsageErrors) {
  // The folder is missing, doubled, empty or replaced by an unknown option, or the title is
  // missing, empty or given twice. The two spellings, --title=A and --title A, count as the same
  // option, so mixing them is still a repeat.
  for (const std::vector<std::string>& words :
       std::vector<std::vector<std::string>>{{},
                                             {"a", "b"},
                                             {"--all"},
                                             {""},
                                             {"a", "--title"},
                                             {"a", "--title", ""},
                                             {"a", "--title=A", "--title", "B"},
                                             {"--title", "A"}}) {
    CommandRun r = run(kExportCommand, dir.path(), words);
    EXPECT_EQ(r.status, kExitUsage);
    EXPECT_TRUE(r.err.starts_with("league: ")) << r.err;
    EXPECT_NE(r.err.find("usage: league [-C DIR] export DIR [--title TEXT]\n"), std::string::npos)
        << r.err;
  }
  // The word daily is required and takes no further plain words, and a date may be given once, in
  // either spelling.
  for (const std::vector<std::string>& words :
       std::vector<std::vector<std::string>>{{},
                                             {"weekly"},
                                             {"daily", "--date"},
                                             {"daily", "x"},
                                             {"daily", "--date", "A", "--date=B"}}) {
    CommandRun r = run(kPrintCommand, dir.path(), words);
    EXPECT_EQ(r.status, kExitUsage);
    EXPECT_NE(r.err.find("usage: league [-C DIR] print daily [--date TEXT]\n"), std::string::npos)
        << r.err;
  }
  // Neither command may be marked as changing the league.
  EXPECT_FALSE(kExportCommand.changesLeague);
  EXPECT_FALSE(kPrintCommand.changesLeague);
}

TEST_F(ExportCommands, ExportWritesTheFiveFilesAndChangesNoFileOfTheLeague) {
  CommandRun r = run(kExportCommand, dir.path(), {out.file("site")});
  EXPECT_EQ(r.status, kExitSuccess) << r.err;
  EXPECT_EQ(r.out, "exported 4 teams, 8 players and 1 stats day into " + out.file("site") + "\n");
  EXPECT_EQ(out.listing(), std::vector<std::string>{"site"});
  // Owners with equal points share a rank and the next rank is skipped: 1234, 120, 120 and -15
  // points give ranks 1, 2, 2 and 4. Negative totals sort last like any lower number.
  EXPECT_EQ(*out.read("site/standings.csv"),
            "rank,team number,owner name,fantasy team name,season points,latest day points\r\n"
            "1,4,DAVIS,DODGERS FANS,1234,0\r\n"
            "2,1,SMITH,SLUGGERS,120,31\r\n"
            "2,3,brown,bombers,120,1234\r\n"
            "4,2,JOHNSON-WORTHINGTON-SMYTHE,THE MIGHTY CASEYS AT BAT,-15,-7\r\n");
  expectFolderUnchanged();
}

// Covers the default, a title as a separate word and one joined by an equals sign, which may begin
// with a dash and stand before the folder. An ampersand must be escaped in the page.
TEST_F(ExportCommands, ThePagesTitleIsTheOneGivenOrTheDefault) {
  for (const auto& [words, title] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{out.file("a")}, "Fantasy baseball league"},
           {{out.file("b"), "--title", "Hot Stove & Co"}, "Hot Stove &amp; Co"},
           {{"--title=-Ninth-", out.file("c")}, "-Ninth-"}}) {
    CommandRun r = run(kExportCommand, dir.path(), words);
    // Stops here on failure, because the next step dereferences the page, which would not exist.
    ASSERT_EQ(r.status, kExitSuccess) << r.err;
    // Turns the folder argument back into a name below out by cutting off its path and the slash
    // after it. The last case starts with the option, so its folder, c, is written out.
    std::string page = *out.read(words[0].starts_with("--")
                                     ? "c/index.html"
                                     : words[0].substr(out.path().size() + 1) + "/index.html");
    EXPECT_NE(page.find("<title>" + title + "</title>"), std::string::npos) << title;
    EXPECT_NE(page.find("<h1>" + title + "</h1>"), std::string::npos) << title;
    EXPECT_NE(page.find("league " + std::string(kProgramVersion) + "</footer>"), std::string::npos);
  }
  expectFolderUnchanged();
}

TEST_F(ExportCommands, ExportIntoAFolderItCannotMake) {
  // The parent folders do not exist either, and the command reports failure instead of making
  // them. The status is the one for a failed run, not for wrong usage.
  CommandRun r = run(kExportCommand, dir.path(), {out.file("no/such/folder")});
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_TRUE(r.err.find("league: cannot write the export into") != std::string::npos) << r.err;
}

TEST_F(ExportCommands, ExportOfADamagedFileWritesNothing) {
  // The record ends after four values, where an owner has five, so reading runs past the end of
  // the file. The export folder must not appear at all, not even empty.
  dir.write("OWNERMAS", "1,\"A\",\"\",\"T\"");
  CommandRun r = run(kExportCommand, dir.path(), {out.file("site")});
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_NE(r.err.find("cannot be read (error 62)"), std::string::npos) << r.err;
  EXPECT_TRUE(out.listing().empty());
}

TEST_F(ExportCommands, PrintDailyPrintsSelection7sPaper) {
  CommandRun r = run(kPrintCommand, dir.path(), {"daily"});
  EXPECT_EQ(r.status, kExitSuccess) << r.err;
  EXPECT_EQ(r.out, "printed the daily report of day 1 (JUNE 14)\n");
  // The command must put the same bytes on paper as the in-process reprint tested above.
  EXPECT_EQ(paper.read("paper.txt"), printedBySelection7(fixtureDay()));
  expectFolderUnchanged();
}

TEST_F(ExportCommands, PrintDailyOfADateThatIsNotThere) {
  CommandRun r = run(kPrintCommand, dir.path(), {"daily", "--date", "JUNE 15"});
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_NE(r.err.find("league: no stats day of this season was entered as JUNE 15\n"),
            std::string::npos)
      << r.err;
  // Checked before the second run, which does print. A date that is not found must leave no paper
  // file behind.
  EXPECT_EQ(paper.read("paper.txt"), std::nullopt);
  r = run(kPrintCommand, dir.path(), {"daily", "--date=JUNE 14"});
  EXPECT_EQ(r.status, kExitSuccess) << r.err;
}

TEST_F(ExportCommands, PrintDailyToAPrinterThatIsNotThere) {
  ::setenv("LEAGUE_PRINTER", "/dev/no-such-printer", 1);
  // The setting just made replaces the fixture's paper file for this run, so opening the printer
  // fails and the league's files must still be untouched.
  CommandRun r = run(kPrintCommand, dir.path(), {"daily"});
  EXPECT_EQ(r.status, kExitFailure);
  EXPECT_NE(r.err.find("there is no printer"), std::string::npos) << r.err;
  expectFolderUnchanged();
}

}  // namespace
}  // namespace league::testing
