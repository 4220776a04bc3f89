/*
 * Checks the export from its smallest parts up to the files on disk. A LeagueSnapshot holds the
 * raw bytes of the league's files, viewOf reads them into a LeagueView, and the CSV, JSON and page
 * writers each turn that view into text. exportFiles gathers the five results, and
 * writeExportFolder puts such a list into a folder, replacing files one by one. Most tests start
 * from the league built by smallLeague, so a change to its numbers reaches many expected texts.
 * The folder tests make system calls fail or kill the export in a child process, to show what is
 * left on disk.
 */
#include "export/exports.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <nlohmann/json.hpp>

#include "console/league_error.h"
#include "console/number_form.h"
#include "export/csv.h"
#include "export/plain_number.h"
#include "export/season_days.h"
#include "export/season_fixture.h"
#include "league/club_file.h"
#include "support/child_process.h"
#include "support/cpu_time.h"
#include "support/crash_points.h"
#include "support/temp_dir.h"

namespace league::testing {
namespace {

// ---- numbers -------------------------------------------------------------------------------

struct PlainCase {
  float value;
  const char* plain;
};

class ExportPlainNumbers : public ::testing::TestWithParam<PlainCase> {};

// The number in its file form is printed when a case fails, so the two forms can be compared.
TEST_P(ExportPlainNumbers, WriteTheFileFormDigitsWithoutAnExponent) {
  EXPECT_EQ(plainNumber(GetParam().value), GetParam().plain) << fileNumber(GetParam().value);
}

// Negative zero loses its sign. Fractions show up to 16 significant digits of the value the float
// really holds, which is why 0.1f is not written as 0.1. For 1e20f the 16 digits 1000000020040877
// are followed by five zeros to fill the 21 places, and for 1e-10f zeros are put between the point
// and the first digit.
INSTANTIATE_TEST_SUITE_P(
    Values, ExportPlainNumbers,
    ::testing::Values(PlainCase{0.0f, "0"}, PlainCase{-0.0f, "0"}, PlainCase{12.0f, "12"},
                      PlainCase{-3.0f, "-3"}, PlainCase{0.5f, "0.5"}, PlainCase{-0.25f, "-0.25"},
                      PlainCase{2.5f, "2.5"}, PlainCase{0.1f, "0.1000000014901161"},
                      PlainCase{1.0f / 3.0f, "0.3333333432674408"},
                      PlainCase{1234568.5f, "1234568.5"}, PlainCase{16777216.0f, "16777216"},
                      // Past 16 digits the file form has an exponent; here the digits stand
                      // in place, the 17th and later as zeros, as the file's value has them.
                      PlainCase{1e20f, "100000002004087700000"},
                      PlainCase{-1e20f, "-100000002004087700000"},
                      PlainCase{1e-10f, "0.0000000001000000013351432"},
                      PlainCase{0.001f, "0.001000000047497451"}));

// The exponent moves the point through the digits: 1.5E+3 runs past them and gets two zeros,
// 1.25E+1 ends inside them as 12.5, and 5E-3 needs zeros in front. A number that starts with its
// point gains a leading 0, after the sign if there is one.
TEST(ExportPlainNumbers, ReadFileFormsOfOtherShapes) {
  EXPECT_EQ(plainFromFileForm("1.5E+3"), "1500");
  EXPECT_EQ(plainFromFileForm("-.5"), "-0.5");
  EXPECT_EQ(plainFromFileForm("5E-3"), "0.005");
  EXPECT_EQ(plainFromFileForm("1.25E+1"), "12.5");
}

// ---- CSV -----------------------------------------------------------------------------------

struct CsvCase {
  // The raw text given to the writer, and the exact bytes expected for that one field, quotes
  // included.
  std::string text;
  std::string field;
};

class ExportCsvQuoting : public ::testing::TestWithParam<CsvCase> {};

// The second field shows that the comma falls outside the closing quote and that the record ends
// with a carriage return and a line feed.
TEST_P(ExportCsvQuoting, QuotesOnlyWhereNeeded) {
  CsvWriter csv;
  csv.field(GetParam().text).field("X").endRecord();
  EXPECT_EQ(csv.bytes(), GetParam().field + ",X\r\n");
}

// A comma or a quote calls for quoting, and inner quotes are doubled. Line ends do not, because
// they are dropped. Only the first character decides on the apostrophe, so A=B-C stays as it is.
// That character is looked at before control bytes go: a leading tab earns the apostrophe and then
// disappears. The apostrophe stands inside the quotes when both are needed. Of an escape sequence
// only the control byte is dropped, and its printable rest stays.
INSTANTIATE_TEST_SUITE_P(
    Texts, ExportCsvQuoting,
    ::testing::Values(CsvCase{"SMITH", "SMITH"}, CsvCase{"", ""},
                      CsvCase{"  BLANKS KEPT ", "  BLANKS KEPT "},
                      CsvCase{"BOMBERS, INC", "\"BOMBERS, INC\""},
                      CsvCase{"THE \"ACE\"", "\"THE \"\"ACE\"\"\""}, CsvCase{"\"", "\"\"\"\""},
                      // Control bytes are dropped from texts.
                      CsvCase{"TWO\r\nLINES", "TWOLINES"}, CsvCase{"LF\nONLY", "LFONLY"},
                      CsvCase{"CR\rONLY", "CRONLY"}, CsvCase{"A\x1b[31mB\x7f", "A[31mB"},
                      // A text a spreadsheet would run as a formula.
                      CsvCase{"=SUM(A1:A9)", "'=SUM(A1:A9)"}, CsvCase{"+1", "'+1"},
                      CsvCase{"-2", "'-2"}, CsvCase{"@CMD", "'@CMD"}, CsvCase{"\tTAB", "'TAB"},
                      CsvCase{"\rCR", "'CR"}, CsvCase{"=A,B", "\"'=A,B\""},
                      CsvCase{"A=B-C", "A=B-C"},
                      CsvCase{"O'NEIL; \xE9T\xC9", "O'NEIL; \xE9T\xC9"}));

// A negative number gets no apostrophe, although the text -2 does. empty() counts as a field, so
// the first record has three, and a record of one empty field is a bare line end.
TEST(ExportCsvQuoting, NumbersAndEmptyFields) {
  CsvWriter csv;
  csv.number(0.5f).empty().number(-3).endRecord().empty().endRecord();
  EXPECT_EQ(csv.bytes(), "0.5,,-3\r\n\r\n");
}

// ---- the season's days ---------------------------------------------------------------------

struct DaysCase {
  // The name becomes the last part of the test's name, so it must be unique and hold only letters,
  // digits or underscores.
  const char* name;
  std::vector<HistoryEntry> history;
  // The commit numbers of the days that stand at the end of the history, oldest first.
  std::vector<std::int64_t> days;
};

class ExportSeasonDaysOf : public ::testing::TestWithParam<DaysCase> {};

TEST_P(ExportSeasonDaysOf, History) {
  EXPECT_EQ(seasonDays(GetParam().history), GetParam().days);
}

// Numbers the commits from 1 in the order given, so that "undo 3" in a list means its third text.
std::vector<HistoryEntry> numbered(std::vector<std::string> whats) {
  std::vector<HistoryEntry> h;
  std::int64_t n = 0;
  for (std::string& w : whats) h.push_back({++n, std::move(w)});
  return h;
}

// An undo goes back to the days as they were before the commit it names, a restore to those just
// after it. With stats A as 2, an owner update as 3 and stats B and C as 4 and 5, "undo 3" leaves
// only 2, since everything later goes too. Undoing the undo in commit 4 returns to the days after
// commit 3. Before means the commit listed before, not the number less one: with gaps, "undo 30"
// goes back to commit 20. A number that is unknown or has other characters after it changes
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExportSeasonDaysOf,
    ::testing::Values(
        DaysCase{"Empty", {}, {}},
        DaysCase{"StatsDays",
                 numbered({"new year", "owner entry", "stats MAY 1", "daily report", "stats MAY 2",
                           "player update"}),
                 {3, 5}},
        DaysCase{"NewYearEmptiesTheSeason",
                 numbered({"new year", "stats MAY 1", "new year", "stats APR 2"}),
                 {4}},
        DaysCase{"UndoOfAStatsDay", numbered({"new year", "stats A", "stats B", "undo 3"}), {2}},
        DaysCase{"UndoOfAnOlderCommitGoesBackPastLaterDays",
                 numbered({"new year", "stats A", "owner update", "stats B", "stats C", "undo 3"}),
                 {2}},
        DaysCase{"RestoreAfterUndo",
                 numbered({"new year", "stats A", "stats B", "undo 3", "restore 3"}),
                 {2, 3}},
        DaysCase{"RestoreOfAnEarlierState",
                 numbered({"new year", "stats A", "stats B", "stats C", "restore 2"}),
                 {2}},
        DaysCase{"UndoOfTheNewYearBringsTheOldSeasonBack",
                 numbered({"new year", "stats A", "stats B", "new year", "undo 4"}),
                 {2, 3}},
        DaysCase{"UndoOfAnUndo",
                 numbered({"new year", "stats A", "stats B", "undo 3", "undo 4"}),
                 {2, 3}},
        DaysCase{"DaysAfterAnUndoGoOn",
                 numbered({"new year", "stats A", "stats B", "undo 3", "stats C"}),
                 {2, 5}},
        DaysCase{"UnknownCommitsChangeNothing",
                 numbered({"stats A", "undo 99", "restore 42", "undo x", "undo 1x",
                           "changed outside the program", "statsX"}),
                 {1}},
        DaysCase{"StatsWithAnEmptyDate", numbered({"stats", "stats "}), {1, 2}},
        DaysCase{"CommitNumbersWithGaps",
                 {{10, "new year"}, {20, "stats A"}, {30, "stats B"}, {40, "undo 30"}},
                 {20}}),
    [](const auto& info) { return std::string(info.param.name); });

// One list comes back for each commit, whether or not it is a stats day. "undo 2" repeats the list
// after commit 1, and "restore 2" the one after commit 2.
TEST(ExportSeasonDaysOf, EveryCommitsList) {
  auto lists = daysAfterEachCommit(numbered({"stats A", "stats B", "undo 2", "restore 2"}));
  EXPECT_EQ(lists, (std::vector<std::vector<std::int64_t>>{{1}, {1, 2}, {1}, {1, 2}}));
}

// Exactly one blank separates the word from the date; a second one belongs to the date. No value
// means the commit is not a stats day, which differs from a stats day with an empty date.
TEST(ExportSeasonDaysOf, TheDateIsWhatFollowsStats) {
  EXPECT_EQ(statsDayDate("stats MAY 1, 2026"), "MAY 1, 2026");
  EXPECT_EQ(statsDayDate("stats  TWO BLANKS"), " TWO BLANKS");
  EXPECT_EQ(statsDayDate("daily report"), std::nullopt);
}

// ---- a small league ------------------------------------------------------------------------

OwnerRecord owner(float team, std::string name, std::string teamName, float points) {
  // The telephone is the same for everyone, since no export is expected to show it.
  return {team, std::move(name), "555-0100", std::move(teamName), points};
}

// Three owners, two days; owner 3 came in after the first day.
LeagueSnapshot smallLeague() {
  // The first day's owners hold 10 and 4 points. The second day adds 2 and 8, so ANN and BOB tie
  // at 12, and CY enters with 20. The comma in BOB's team and the quotes in CY's name exercise the
  // quoting.
  std::vector<OwnerRecord> day1 = {owner(1, "ANN", "ACES", 10), owner(2, "BOB", "BOMBERS, INC", 4)};
  std::vector<OwnerRecord> now = {owner(1, "ANN", "ACES", 12), owner(2, "BOB", "BOMBERS, INC", 12),
                                  owner(3, "CY \"C\"", "CUBS", 20)};
  LeagueSnapshot s;
  // Later than the last stats day's commit, 7, so an export that gave the day's commit in place of
  // the snapshot's would be noticed.
  s.commit = 9;
  s.owners = ownersFile(now);
  // The entries are written for owners 2, 1 and 3 in turn, so that sorting by owner shows in the
  // result. Their points are not meant to add up to the owners' totals.
  PlayerRecord a{2, "R", "JONES", "BOSTON", 1, 2, 3, 1, 0, 4, 31};
  PlayerRecord b{1, "P", "PITCHING STAFF", "NEW YORK", 2, 5, 0, 0, 1, 7, 0.5f};
  PlayerRecord c{3, "I", "DOE, JR", "MIAMI", 0, 0, 0, 0, 0, 0, -2};
  s.players = playersFile({a, b, c});
  // Each day carries its commit, its date, its daily totals and the owners file of that time.
  // Season points in the days' table come from that older owners file, which for MAY 1 has no
  // owner 3.
  s.days.push_back({4, "MAY 1", dailyTotalsFile("MAY 1", day1, {10, 4}), ownersFile(day1)});
  s.days.push_back({7, "MAY 2", dailyTotalsFile("MAY 2", now, {2, 8, 20}), ownersFile(now)});
  return s;
}

// Two owners share 9 points and rank 1, so the next two share rank 3 and the one after them is 5.
// Tied owners keep the order they were given in: 2 before 4, and 1 before 3. A negative total
// still gets a rank.
TEST(ExportStandings, RanksTiesAlikeAndSkipsTheRanksTheyTake) {
  std::vector<OwnerRecord> owners = {owner(1, "A", "", 5), owner(2, "B", "", 9),
                                     owner(3, "C", "", 5), owner(4, "D", "", 9),
                                     owner(5, "E", "", 1), owner(6, "F", "", -2)};
  std::vector<std::pair<int, float>> got;
  for (const Standing& s : rankOwners(owners, std::nullopt))
    got.emplace_back(s.rank, s.owner.teamNumber);
  EXPECT_EQ(got,
            (std::vector<std::pair<int, float>>{{1, 2}, {1, 4}, {3, 1}, {3, 3}, {5, 5}, {6, 6}}));
}

// ANN and BOB tie at 12 and both take rank 2. The last column comes from MAY 2 alone. The double
// quotes in CY's name come out as apostrophes, so that field needs no quoting.
TEST(ExportStandings, Csv) {
  EXPECT_EQ(standingsCsv(viewOf(smallLeague())),
            "rank,team number,owner name,fantasy team name,season points,latest day points\r\n"
            "1,3,CY 'C',CUBS,20,20\r\n"
            "2,1,ANN,ACES,12,2\r\n"
            "2,2,BOB,\"BOMBERS, INC\",12,8\r\n");
}

// Season points come from the owners file and stay when there are no days. The missing day is an
// empty cell and not a 0, which would read as a day without points.
TEST(ExportStandings, WithoutAStatsDayTheLatestDayIsEmpty) {
  LeagueSnapshot s = smallLeague();
  s.days.clear();
  EXPECT_EQ(standingsCsv(viewOf(s)),
            "rank,team number,owner name,fantasy team name,season points,latest day points\r\n"
            "1,3,CY 'C',CUBS,20,\r\n2,1,ANN,ACES,12,\r\n2,2,BOB,\"BOMBERS, INC\",12,\r\n");
}

// The owner's name is looked up by the entry's owner number. The negative points are written as a
// number, without the apostrophe a text would get.
TEST(ExportPlayers, CsvInOwnerOrderWithTheOwnersNames) {
  EXPECT_EQ(playersCsv(viewOf(smallLeague())),
            "owner number,owner name,code,player name,major-league team,runs,hits,rbi,home runs,"
            "walks,at-bats or strikeouts,points\r\n"
            "1,ANN,P,PITCHING STAFF,NEW YORK,2,5,0,0,1,7,0.5\r\n"
            "2,BOB,R,JONES,BOSTON,1,2,3,1,0,4,31\r\n"
            "3,CY 'C',I,\"DOE, JR\",MIAMI,0,0,0,0,0,0,-2\r\n");
}

// The owners of today set the columns, two for each, so every row has the same width. On MAY 1
// both cells of team 3 are empty, while ANN's row cells go from 10 and 10 to 2 and 12.
TEST(ExportDays, CsvWithEmptyCellsForAnOwnerNotYetThere) {
  EXPECT_EQ(daysCsv(viewOf(smallLeague())),
            "day,date,team 1 points,team 1 season points,team 2 points,team 2 season points,"
            "team 3 points,team 3 season points\r\n"
            "1,MAY 1,10,10,4,4,,\r\n"
            "2,MAY 2,2,12,8,12,20,20\r\n");
}

// These two files hold nothing but their closing lines. With no owners the days' heading has no
// team columns, and a snapshot without a commit gives null in the JSON.
TEST(ExportEmptyLeague, EveryExportHasItsHeadingsOnly) {
  LeagueSnapshot s;
  s.owners = std::string(kOwnerTerminatorLine);
  s.players = std::string(kPlayerTerminatorLine);
  LeagueView v = viewOf(s);
  EXPECT_EQ(standingsCsv(v),
            "rank,team number,owner name,fantasy team name,season points,latest day points\r\n");
  EXPECT_EQ(daysCsv(v), "day,date\r\n");
  auto doc = nlohmann::json::parse(leagueJson(v));
  EXPECT_EQ(doc["standings"].size(), 0u);
  EXPECT_TRUE(doc["commit"].is_null());
  // A folder before its first new year has no files at all: the same empty league.
  EXPECT_EQ(exportFiles(viewOf(LeagueSnapshot{})).size(), 5u);
  // Missing files and files without entries must give the same bytes, so that a reader of the JSON
  // need not tell them apart.
  EXPECT_EQ(leagueJson(viewOf(LeagueSnapshot{})), leagueJson(v));
}

// The error comes out of viewOf, before any export text is made, so a damaged file cannot lead to
// a half-filled export.
TEST(ExportDamagedFiles, RaiseTheReadError) {
  LeagueSnapshot s = smallLeague();
  s.owners = "1,\"ANN\",\"555\",\"ACES\",12\r\n";  // no terminator
  try {
    viewOf(s);
    FAIL() << "no error";
  } catch (const LeagueError& e) {
    EXPECT_EQ(e.number, 62);
  }
}

// ---- JSON ----------------------------------------------------------------------------------

TEST(ExportJson, ShapeAndNumbers) {
  // The ordered kind of document keeps the keys as they were written. The plain kind sorts them by
  // name, and the check of the key order below would then say nothing about the file.
  auto doc = nlohmann::ordered_json::parse(leagueJson(viewOf(smallLeague())));
  EXPECT_EQ(doc["format"], 1);
  EXPECT_EQ(doc["commit"], 9);
  std::vector<std::string> keys;
  for (auto& [k, v] : doc.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"format", "commit", "standings", "players", "days",
                                            "clubList", "clubs"}));
  // A league without a list of its own: the built-in 26 of 1990.
  EXPECT_EQ(doc["clubList"], "1990");
  ASSERT_EQ(doc["clubs"].size(), 26u);
  EXPECT_EQ(doc["clubs"][20], "ST.LOUIS CARDS");

  auto& first = doc["standings"][0];
  // Comparing the whole object also shows that it has no further keys.
  EXPECT_EQ(first, nlohmann::ordered_json::parse(R"({"rank":1,"teamNumber":3,"ownerName":"CY 'C'",
      "teamName":"CUBS","seasonPoints":20,"latestDayPoints":20})"));
  // A whole number must be written without a fraction, since the parser would take 20.0 for a
  // float.
  EXPECT_TRUE(first["seasonPoints"].is_number_integer());
  EXPECT_FALSE(first.contains("telephone"));

  // The players come in owner order here as in the CSV, so owner 1's entry is first although the
  // file has it second.
  auto& staff = doc["players"][0];
  EXPECT_EQ(staff["playerName"], "PITCHING STAFF");
  EXPECT_TRUE(staff["totalPoints"].is_number_float());
  EXPECT_EQ(staff["totalPoints"].get<double>(), 0.5);
  EXPECT_EQ(doc["players"][2]["totalPoints"], -2);

  // Each day lists today's three owners. CY, who was not there on MAY 1, has null for both
  // numbers, as the CSV has empty cells.
  auto& day1 = doc["days"][0];
  EXPECT_EQ(day1["day"], 1);
  EXPECT_EQ(day1["date"], "MAY 1");
  EXPECT_EQ(day1["commit"], 4);
  EXPECT_EQ(day1["owners"][2],
            nlohmann::ordered_json::parse(R"({"teamNumber":3,"points":null,"seasonPoints":null})"));
  EXPECT_EQ(doc["days"][1]["owners"][1]["seasonPoints"], 12);
}

// The JSON carries the same digits as the plain number form of 0.1f. Writing 0.1 would parse to a
// different double.
TEST(ExportJson, AFractionIsTheNumberTheFileHolds) {
  LeagueSnapshot s;
  s.owners = ownersFile({owner(1, "A", "T", 0.1f)});
  auto doc = nlohmann::json::parse(leagueJson(viewOf(s)));
  EXPECT_EQ(doc["standings"][0]["seasonPoints"].get<double>(), 0.1000000014901161);
}

// A lone C9 byte is not valid UTF-8, and the parser would refuse a document containing it. The
// three expected bytes are the UTF-8 form of the replacement character.
TEST(ExportJson, BytesThatAreNotUtf8BecomeReplacementCharacters) {
  LeagueSnapshot s;
  s.owners = ownersFile({owner(1, "CAF\xC9", "T", 1)});
  auto doc = nlohmann::json::parse(leagueJson(viewOf(s)));
  EXPECT_EQ(doc["standings"][0]["ownerName"], "CAF\xEF\xBF\xBD");
}

// ---- the page ------------------------------------------------------------------------------

TEST(ExportPage, NeedsNothingFromElsewhere) {
  // Tried on a small league, on a full season and on a league without files, since each can bring
  // out different parts of the page.
  for (const LeagueSnapshot& s :
       {smallLeague(), snapshotOf(madeUpSeason(20, 200, 162)), LeagueSnapshot{}}) {
    std::string page = seasonPage(viewOf(s));
    for (std::string_view outside : {"<script", "src=", "href=", "@import", "@font-face", "<link",
                                     "<iframe", "<img", "<object", "https:"})
      EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    // The only URL is the SVG namespace name, and the markers are this page's own.
    std::string rest = page;
    // Each turn checks the address found and then cuts the text just past its scheme, so the
    // search moves on to the next one and the loop ends when none is left. The 26 is the length of
    // the namespace name.
    for (std::size_t at; (at = rest.find("http:")) != std::string::npos;) {
      EXPECT_EQ(rest.compare(at, 26, "http://www.w3.org/2000/svg"), 0);
      rest.erase(0, at + 5);
    }
    // A reference that starts with # points to an element of the same document, so nothing is
    // fetched.
    for (std::size_t at = 0; (at = page.find("url(", at)) != std::string::npos; at += 4)
      EXPECT_EQ(page[at + 4], '#');
  }
}

TEST(ExportPage, TextsAreEscaped) {
  LeagueSnapshot s;
  s.owners = ownersFile({owner(1, "<b>A&B</b>", "T'S", 1)});
  std::string page = seasonPage(viewOf(s));
  // Searched together with the A, so that a bold tag among the page's own markup would not count.
  EXPECT_EQ(page.find("<b>A"), std::string::npos);
  EXPECT_NE(page.find("&lt;b&gt;A&amp;B&lt;/b&gt;"), std::string::npos);
  EXPECT_NE(page.find("T&#39;S"), std::string::npos);
}

// A league of today's list: league.json names its clubs, and the page writes a roster entry's
// team as the list writes it, whatever name the file gives it.
TEST(ExportClubs, TodaysListInTheJsonAndItsTextsOnThePage) {
  // One entry names a club of the list in another spelling, the other a team the list does not
  // have. The first is rewritten on the page, the second is shown as it stands.
  LeagueSnapshot s;
  s.owners = ownersFile({owner(1, "ANN", "ACES", 1)});
  s.players = playersFile({PlayerRecord{1, "R", "GOLDSCHMIDT", "St. Louis Cardinals"},
                           PlayerRecord{1, "R", "NOBODY", "SPRINGFIELD"}});
  s.clubs = clubFileBytes(todaysClubs());
  const LeagueView v = viewOf(s);
  auto doc = nlohmann::json::parse(leagueJson(v));
  // The label comes from comparing the list with the known ones: "today" here, "1990" when the
  // snapshot has no list, and "own" for the two made-up names below.
  EXPECT_EQ(doc["clubList"], "today");
  ASSERT_EQ(doc["clubs"].size(), 30u);
  EXPECT_EQ(doc["clubs"][0], "ARIZ. DIAMONDBACKS");
  EXPECT_EQ(doc["clubs"][29], "WASH. NATIONALS");
  // The roster's own bytes stay as the file holds them.
  EXPECT_EQ(doc["players"][0]["mlbTeam"], "St. Louis Cardinals");
  const std::string page = seasonPage(v);
  EXPECT_NE(page.find(">ST.LOUIS CARDS<"), std::string::npos);
  EXPECT_EQ(page.find("St. Louis Cardinals"), std::string::npos);
  EXPECT_NE(page.find(">SPRINGFIELD<"), std::string::npos);

  s.clubs = clubFileBytes(std::vector<std::string>{"NORTH", "SOUTH"});
  EXPECT_EQ(nlohmann::json::parse(leagueJson(viewOf(s)))["clubList"], "own");
  // The 1990 list leaves every text as the file holds it.
  s.clubs.reset();
  EXPECT_NE(seasonPage(viewOf(s)).find(">St. Louis Cardinals<"), std::string::npos);
  // A club file that cannot be read stops viewOf with the same kind of error as a damaged owners
  // file.
  s.clubs = "\"NORTH\"\r\n";
  EXPECT_THROW(viewOf(s), LeagueError);
}

// The rank each owner held after the day before the latest: by the same rule as the
// standings, and none for an owner who was not in the league yet.
TEST(ExportStandings, TheRankOfTheDayBefore) {
  // After MAY 1 ANN ranked 1 with 10 points and BOB 2 with 4. CY had no place then and gets no
  // value. The pairs stand in today's order, with CY first.
  LeagueView v = viewOf(smallLeague());
  std::vector<std::pair<float, std::optional<int>>> got;
  for (const Standing& s : v.standings) got.emplace_back(s.owner.teamNumber, s.rankBefore);
  EXPECT_EQ(got,
            (std::vector<std::pair<float, std::optional<int>>>{{3, std::nullopt}, {1, 1}, {2, 2}}));
  // The page says so, in signs and in words.
  std::string page = seasonPage(v);
  // This is CY's mark. The sign is hidden from screen readers, and the words beside it are there
  // for them.
  EXPECT_NE(page.find("<span aria-hidden=\"true\">new</span><span class=\"vh\">not ranked the "
                      "day before</span>"),
            std::string::npos);
  // This is BOB's mark, since he ranked 2 on both days; ANN went from 1 to 2.
  EXPECT_NE(page.find("<span aria-hidden=\"true\">\u2013</span><span class=\"vh\">no "
                      "change</span>"),
            std::string::npos);
}

// A roster as an owner reads it: each entry's club, short on a phone unless two clubs share
// the short name, its code in words, and a total that adds up.
TEST(ExportPage, RostersSpellOutCodesAndAddUp) {
  LeagueSnapshot s;
  s.owners = ownersFile({owner(1, "ANN", "ACES", 132)});
  s.players = playersFile({
      {1, "P", "PITCHING STAFF", "CHICAGO CUBS", 0, 0, 0, 0, 0, 0, 100},
      {1, "R", "JONES", "BOSTON RED SOX", 0, 0, 0, 0, 0, 0, 32},
      {1, "I", "WHITE", "IOWA CUBS", 0, 0, 0, 0, 0, 0, 50},
      {1, "P", "SMITH", "OAKLAND A'S", 0, 0, 0, 0, 0, 0, 0},
  });
  std::string page = seasonPage(viewOf(s));
  // IOWA CUBS would shorten to the same name as CHICAGO CUBS, so the latter keeps its full name in
  // the short form too. BOSTON RED SOX has no such rival and becomes RED SOX.
  for (const char* expected : {
           ">pitching staff</td>",
           ">batter</td>",
           ">batter, not credited</td>",
           "<span class=\"full\">CHICAGO CUBS</span><span class=\"short\">CHICAGO CUBS</span>",
           "<span class=\"short\">RED SOX</span>",
           "<span class=\"short\">OAKLAND A&#39;S</span>",
           ">132 points credited; 50 more on I entries, not credited<",
       })
    EXPECT_NE(page.find(expected), std::string::npos) << expected;
  // The entries account for the whole total here, so the part about moved entries must be missing.
  EXPECT_EQ(page.find("by entries since moved"), std::string::npos);

  // An entry given away after it scored: the owner keeps its points, and the total says so.
  s.owners = ownersFile({owner(1, "ANN", "ACES", 150)});
  EXPECT_NE(seasonPage(viewOf(s)).find(">150 points credited (132 by these entries, 18 by entries "
                                       "since moved, recoded or changed); 50 more on I entries, "
                                       "not credited<"),
            std::string::npos);
}

TEST(ExportPage, PrintsOnBothPaperSizes) {
  std::string page = seasonPage(viewOf(smallLeague()));
  EXPECT_NE(page.find("@media print"), std::string::npos);
  auto at = page.find("@page");
  ASSERT_NE(at, std::string::npos);
  // No paper size of its own: the printer's A4 or Letter is kept.
  EXPECT_EQ(page.substr(at, page.find('}', at) - at).find("size"), std::string::npos);
}

// ---- the folder ----------------------------------------------------------------------------

TEST(ExportFolder, CreatesTheFolderAndReplacesEachFile) {
  TempDir dir;
  std::string out = dir.file("site");
  writeExportFolder(out, {{"a.csv", "one"}, {"b.csv", "two"}});
  TempDir check;
  EXPECT_EQ(dir.read("site/a.csv"), "one");
  // The leftover has the name the export itself uses for its temporary file, the target's name
  // with .tmp added. It must be gone afterwards, while a file the export does not know stays
  // untouched.
  dir.write("site/b.csv.tmp", "left by a killed export");
  dir.write("site/other", "not ours");
  writeExportFolder(out, {{"a.csv", "ONE"}, {"b.csv", "TWO"}});
  EXPECT_EQ(dir.read("site/a.csv"), "ONE");
  EXPECT_EQ(dir.read("site/b.csv"), "TWO");
  EXPECT_EQ(dir.read("site/b.csv.tmp"), std::nullopt);
  EXPECT_EQ(dir.read("site/other"), "not ours");
}

TEST(ExportFolder, FailuresRaiseFileErrors) {
  TempDir dir;
  dir.write("file", "x");
  // Gives 0 when no error is raised, so a call that wrongly succeeds fails the comparison.
  auto numberOf = [](const std::string& folder) {
    try {
      writeExportFolder(folder, {{"a.csv", "one"}});
    } catch (const LeagueError& e) {
      return e.number;
    }
    return 0;
  };
  // Only the last folder of the path is created; a missing parent is an error. Where a plain file
  // stands in the folder's place, the number is 100 plus the system's error code.
  EXPECT_EQ(numberOf(dir.file("missing/site")), 53);
  EXPECT_EQ(numberOf(dir.file("file")), 100 + ENOTDIR);
}

// A disk that fills while the page is written (the file size limit makes the real write call
// fail): the files already replaced are new, the page is still the old one, whole, and no
// temporary file is left. Run in a child, since the limit is the process's.
TEST(ExportFolder, AWriteThatFailsLeavesTheOldFileWhole) {
  TempDir dir;
  writeExportFolder(dir.path(), {{"a.csv", "old a"}, {"index.html", "old page"}});
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default a write past the limit ends the process with this signal. Ignored, it lets the
    // write call return an error that the export can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // The few bytes of a.csv fit within 4096, and the 10000 of the page do not, so the failure
    // comes at the second file.
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    // The child answers through its exit status: 0 for the disk-full error, 4 for another league
    // error, and 3 if no error was raised.
    int status = 3;
    try {
      writeExportFolder(dir.path(), {{"a.csv", "new a"}, {"index.html", std::string(10000, 'x')}});
    } catch (const LeagueError& e) {
      status = e.number == kErrDiskFull ? 0 : 4;
    }
    // Ends the child without destroying its copy of the TempDir, since the parent still has to
    // look at the folder.
    _exit(status);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The files are replaced in the order of the list, so a.csv was finished before the page failed.
  EXPECT_EQ(dir.read("a.csv"), "new a");
  EXPECT_EQ(dir.read("index.html"), "old page");
  EXPECT_EQ(dir.listing(), (std::vector<std::string>{"a.csv", "index.html"}));
}

// Every system call of an export failing in turn, and the export killed at each of them:
// every file of the folder is then wholly the old one or wholly the new one. A failed export
// leaves no temporary file; one killed part-way leaves at most its own, which the next
// export clears away.
TEST(ExportFolder, EveryCallFailingOrKilledLeavesEachFileOldOrNew) {
  // Three files let the failure fall before, within and after each replacement, and also between
  // two of them.
  const std::vector<ExportFile> oldFiles = {
      {"a.csv", "old a"}, {"b.csv", "old b"}, {"c.json", "old c"}};
  const std::vector<ExportFile> newFiles = {
      {"a.csv", "new a"}, {"b.csv", "new b"}, {"c.json", "new c"}};
  // A missing file equals neither text and so fails the check as well. One temporary file is
  // allowed after a kill because the files are written one at a time.
  auto expectOldOrNew = [&](const TempDir& dir, long n, bool killed) {
    for (std::size_t i = 0; i < oldFiles.size(); ++i) {
      std::optional<std::string> bytes = dir.read("site/" + oldFiles[i].name);
      EXPECT_TRUE(bytes == oldFiles[i].bytes || bytes == newFiles[i].bytes)
          << "point " << n << ": " << oldFiles[i].name << " holds " << bytes.value_or("nothing");
    }
    std::size_t temporaries = 0;
    for (const ExportFile& f : oldFiles)
      temporaries += dir.read("site/" + f.name + ".tmp").has_value();
    EXPECT_LE(temporaries, killed ? 1u : 0u) << "point " << n;
  };

  long points = 0;
  {
    TempDir dir;
    writeExportFolder(dir.file("site"), oldFiles);
    // A first run without failures counts the points an export passes. The old files are written
    // before counting starts, so the number covers just the replacing export repeated below.
    CountedSystemCalls counted;
    crashPoints::reset();
    writeExportFolder(dir.file("site"), newFiles);
    points = crashPoints::passed();
  }
  // Were nothing counted, the loop below would run no turn and the test would pass without
  // checking anything.
  ASSERT_GT(points, 10);
  for (long n = 1; n <= points; ++n) {
    TempDir dir;
    writeExportFolder(dir.file("site"), oldFiles);
    {
      CountedSystemCalls counted;
      // The count starts afresh before the failure is set, so that n means the same call as in the
      // counting run.
      crashPoints::reset();
      crashPoints::failAt(n, EIO);
      bool raised = false;
      try {
        writeExportFolder(dir.file("site"), newFiles);
      } catch (const LeagueError&) {
        raised = true;
      }
      // Switched off before the files are read below, so that no check can run into the planned
      // failure.
      crashPoints::disarm();
      // The one call whose failure changes nothing is the close of the folder after its
      // sync; an export that reports no error has written everything.
      if (!raised) {
        for (const ExportFile& f : newFiles)
          EXPECT_EQ(dir.read("site/" + f.name), f.bytes) << "point " << n;
      }
    }
    expectOldOrNew(dir, n, false);

    // The same point again in a fresh folder, this time with the process killed there. It has to
    // happen in a child, or the test itself would die.
    TempDir killedDir;
    writeExportFolder(killedDir.file("site"), oldFiles);
    ChildEnd end = runInChild([&] {
      CountedSystemCalls counted;
      crashPoints::reset();
      crashPoints::killAt(n);
      writeExportFolder(killedDir.file("site"), newFiles);
    });
    // Any other ending would mean that the export never reached point n, and the checks after it
    // would prove nothing about a kill.
    EXPECT_TRUE(end.killedBy(SIGKILL)) << "point " << n << ": " << end.describe();
    expectOldOrNew(killedDir, n, true);
    // An export after the kill must succeed despite what was left behind, replace all three files
    // and add nothing beside the folder.
    writeExportFolder(killedDir.file("site"), newFiles);
    EXPECT_EQ(killedDir.listing(), std::vector<std::string>{"site"});
    for (const ExportFile& f : newFiles) EXPECT_EQ(killedDir.read("site/" + f.name), f.bytes);
    EXPECT_EQ(killedDir.read("site/a.csv.tmp"), std::nullopt);
  }
}

// A whole season (20 owners, 200 players, 162 stats days) is exported in under 50 ms of CPU:
// read from its files, and the five files made. The best of a few runs is taken, so that a
// busy machine does not count against it.
TEST(ExportSpeed, AWholeSeasonInUnder50MillisecondsOfCpu) {
  // The limit is meant for an ordinary build, so the test is skipped and not failed under a
  // sanitizer.
  if (kSanitized) GTEST_SKIP() << "a sanitized build is slower by design; its time proves nothing";
  // Made outside the timed part, so that inventing the season does not count.
  const LeagueSnapshot snapshot = snapshotOf(madeUpSeason(20, 200, 162));
  double best = 1e9;
  for (int run = 0; run < 5; ++run) {
    double start = cpuMilliseconds();
    std::vector<ExportFile> files = exportFiles(viewOf(snapshot));
    best = std::min(best, cpuMilliseconds() - start);
    ASSERT_EQ(files.size(), 5u);
  }
  EXPECT_LT(best, 50.0);
}

// The order matters to writeExportFolder, which replaces files as listed. With the page last, a
// failure on it finds the data files already new.
TEST(ExportFiles, TheFiveFilesInTheirOrder) {
  std::vector<std::string> names;
  for (const ExportFile& f : exportFiles(viewOf(smallLeague()))) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"standings.csv", "players.csv", "days.csv",
                                             "league.json", "index.html"}));
}

}  // namespace
}  // namespace league::testing
