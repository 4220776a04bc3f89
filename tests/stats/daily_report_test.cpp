/*
 * Runs the daily report against files in a test folder and checks the paper it prints, the
 * messages on the screen and what it leaves on disk. Each test writes DAILYTOT.TMP with the
 * owners' totals and usually TMSTATS.TMP with the player entries, calls reportDailyStats, then
 * reads the captured printer bytes. The paging tests build days of a chosen size and check exact
 * line positions, with index 0 as the first line of page 1 and 66 lines to a page. Printer output
 * accumulates between calls, so a test that prints twice clears it first.
 */
#include "stats/daily_report.h"

#include <filesystem>

#include "reports/fixture_league.h"
#include "support/dialogue.h"

namespace league::testing {
namespace {

// Held as a std::string so that it can be joined to file contents with +. The report appends this
// line to TMSTATS.TMP when there are owners to print.
const std::string kTerminator(kPlayerTerminatorLine);

class DailyReport : public DialogueTest {
 protected:
  void SetUp() override { console.setColours(kYellow, kBlue); }
  void fixtureDay() {
    dir.write("TMSTATS.TMP", fixtureStatsFile());
    dir.write("DAILYTOT.TMP", fixtureDailyTotalsFile());
  }
};

TEST_F(DailyReport, GoldenPrintout) {
  fixtureDay();
  reportDailyStats(session);
  expectGolden("daily_stats.txt", printerPort.bytes);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(row(10), std::string(34, ' ') + "PRINTING");
  // The report does write to its input: the terminator is added after the entries, while the
  // totals file stays as it was.
  EXPECT_EQ(dir.read("TMSTATS.TMP"), fixtureStatsFile() + kTerminator);
  EXPECT_EQ(dir.read("DAILYTOT.TMP"), fixtureDailyTotalsFile());
}

const std::string kStatsTitle = std::string(33, ' ') + "DAILY STATS";
const std::string kPitcherHeading =
    " # CD PLAYER NAME        TEAM NAME            H    R   BB    SO         TTLS";
const std::string kBatterHeading =
    " # CD PLAYER NAME        TEAM NAME            AB   R    H   RBI   HR    TTLS";

// A day of `owners` owners, with `staffs` pitching-staff entries "STAFF 1", "STAFF 2", ...
// and then `batters` batter entries "BATTER 1", ..., in that order of points.
class DailyReportPages : public DailyReport {
 protected:
  // Writes both input files afresh, so a second call in a test starts without the terminator that
  // the previous report appended. Points fall as the number rises, 999 for STAFF 1 and -1 for
  // BATTER 1, which makes the expected order unambiguous. The owner list ends with a record of
  // number 0 and empty names.
  void day(int owners, int staffs, int batters, std::string_view date = "MAY 1") {
    std::string totals = RecordLine().text(date).end();
    for (int t = 1; t <= owners; ++t)
      totals += dailyTotalLine(static_cast<float>(t), "OWNER " + std::to_string(t), "TEAM", 0);
    dir.write("DAILYTOT.TMP", totals + dailyTotalLine(0, "", "", 0));
    std::string stats;
    for (int i = 1; i <= staffs; ++i)
      stats += entryLines(player(1, "P", "PITCHING STAFF", "STAFF " + std::to_string(i),
                                 {0, 0, 0, 0, 0, 0, static_cast<float>(1000 - i)}));
    for (int i = 1; i <= batters; ++i)
      stats += entryLines(player(1, "R", "BATTER " + std::to_string(i), "BATTERS",
                                 {0, 0, 0, 0, 0, 0, static_cast<float>(-i)}));
    dir.write("TMSTATS.TMP", stats);
  }
  std::vector<std::string> printed() {
    reportDailyStats(session);
    return printerPort.lines();
  }
};

// The owner part takes 8 + 14 + 2 = 24 lines, the title block 5 and the heading 2, so STAFF 1 is
// at index 31 and STAFF 33 at 63. Two empty lines fill the page to 66. The remaining 7 staffs
// follow another title block and heading, which gives 80 lines in all.
TEST_F(DailyReportPages, FourteenOwnersAndFortyStaffsBreakAfterTheThirtyThirdStaff) {
  day(14, 40, 0);
  const std::vector<std::string> lines = printed();
  ASSERT_EQ(lines.size(), 66u + 3u + 4u + 7u);
  EXPECT_EQ(lines[24], "") << "the title block follows the owners' two empty lines";
  EXPECT_EQ(lines[25], kStatsTitle);
  EXPECT_EQ(lines[29], kPitcherHeading);
  EXPECT_EQ(lines[31].substr(25, 8), "STAFF 1 ");
  EXPECT_EQ(lines[63].substr(25, 8), "STAFF 33") << "line 64, the last of the page";
  EXPECT_EQ(lines[64], "");
  EXPECT_EQ(lines[65], "") << "fed to 66 lines";
  EXPECT_EQ(lines[66], "");
  EXPECT_EQ(lines[67], kStatsTitle);
  EXPECT_EQ(lines[68], "");
  EXPECT_EQ(lines[69], "");
  EXPECT_EQ(lines[70], "OWNR");
  EXPECT_EQ(lines[71], kPitcherHeading) << "the heading again above the 34th staff";
  EXPECT_EQ(lines[73].substr(25, 8), "STAFF 34");
  EXPECT_EQ(lines.back().substr(25, 8), "STAFF 40");
}

// A page without the owner part holds more entries: 5 title lines, 2 heading lines and 57 staffs
// make 64, and two fed lines complete the 66.
TEST_F(DailyReportPages, EveryLaterBreakIsFedTheSameWay) {
  day(14, 100, 0);
  const std::vector<std::string> lines = printed();
  // Page 2: the title block, the heading and 57 staffs, 34 to 90, then fed to 66 lines.
  ASSERT_GT(lines.size(), 66u * 2 + 8);
  EXPECT_EQ(lines[66 + 7].substr(25, 8), "STAFF 34");
  EXPECT_EQ(lines[66 + 63].substr(25, 8), "STAFF 90");
  EXPECT_EQ(lines[66 + 64], "");
  EXPECT_EQ(lines[66 + 65], "");
  EXPECT_EQ(lines[66 + 67], kStatsTitle);
  EXPECT_EQ(lines[66 + 73].substr(25, 8), "STAFF 91");
}

// With no staffs, the batters take the positions that the staffs have in the test with forty
// staffs, so the same break is expected after the 33rd entry.
TEST_F(DailyReportPages, ABreakInTheSecondPassPrintsTheTitleBlockToo) {
  day(14, 0, 40);
  const std::vector<std::string> lines = printed();
  EXPECT_EQ(lines[29], kBatterHeading) << "no staffs, no pitching heading";
  EXPECT_EQ(lines[63].substr(6, 9), "BATTER 33");
  EXPECT_EQ(lines[67], kStatsTitle);
  EXPECT_EQ(lines[71], kBatterHeading);
  EXPECT_EQ(lines[73].substr(6, 9), "BATTER 34");
  for (const std::string& line : lines) EXPECT_NE(line, kPitcherHeading);
}

TEST_F(DailyReportPages, AHeadingJustBelowTheLimitPushesThePagePastItsEndAndNothingIsFed) {
  day(14, 32, 2);
  const std::vector<std::string> lines = printed();
  EXPECT_EQ(lines[62].substr(25, 8), "STAFF 32");
  EXPECT_EQ(lines[65], kBatterHeading);
  EXPECT_EQ(lines[67].substr(6, 8), "BATTER 1");
  EXPECT_EQ(lines[68], "") << "the title block at once";
  EXPECT_EQ(lines[69], kStatsTitle);
  EXPECT_EQ(lines[73], kBatterHeading);
  EXPECT_EQ(lines[75].substr(6, 8), "BATTER 2");
}

TEST_F(DailyReportPages, ReadsNoMoreThanTwoHundredEntries) {
  day(1, 201, 0);
  reportDailyStats(session);
  // The blank after 200 ends the name, so the match is the whole entry name.
  EXPECT_NE(printerPort.bytes.find("STAFF 200 "), std::string::npos);
  EXPECT_EQ(printerPort.bytes.find("STAFF 201"), std::string::npos);
}

// The indent of 24 and the 20 characters of the label leave 36 columns on an 80-column line. A
// date of 37 characters moves to the next line, and one of 36 still fits beside the label.
TEST_F(DailyReportPages, ALongDateStartsOnALineOfItsOwn) {
  const std::string date(37, 'D');
  day(1, 1, 0, date);
  const std::vector<std::string> lines = printed();
  EXPECT_EQ(lines[1], std::string(24, ' ') + "DATE OF GAME STATS: ");
  EXPECT_EQ(lines[2], date);
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], std::string(29, ' ') + "DAILY OWNER TOTALS");

  printerPort.bytes.clear();
  day(1, 1, 0, std::string(36, 'D'));
  EXPECT_EQ(printed()[1], std::string(24, ' ') + "DATE OF GAME STATS: " + std::string(36, 'D'));
}

// The second run reads a file that already ends with the first run's terminator. The paper must
// not change because of it, though one more terminator is appended.
TEST_F(DailyReport, PrintingTwiceGivesTheSamePaper) {
  fixtureDay();
  reportDailyStats(session);
  const std::string first = printerPort.bytes;
  printerPort.bytes.clear();
  reportDailyStats(session);
  EXPECT_EQ(printerPort.bytes, first);
  EXPECT_EQ(dir.read("TMSTATS.TMP"), fixtureStatsFile() + kTerminator + kTerminator);
}

TEST_F(DailyReport, NoOwnerLinesPrintsNothing) {
  dir.write("DAILYTOT.TMP", RecordLine().text("MAY 1").end() + dailyTotalLine(0, "", "", 0));
  dir.write("TMSTATS.TMP", fixtureStatsFile());
  // The message waits for a key; the test checks afterwards that the key was taken.
  keys.type(" ");
  reportDailyStats(session);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(row(10), "         THERE ARE NO RECORDS");
  EXPECT_EQ(row(11), "         PLEASE USE OPTION 2 IN MAIN MENU");
  EXPECT_EQ(printerPort.bytes, "");
  EXPECT_EQ(dir.read("TMSTATS.TMP"), fixtureStatsFile()) << "nothing appended";
}

// An empty stats file and a missing one must behave alike. Both end up holding just the
// terminator, so the report creates the file when it is absent.
TEST_F(DailyReport, NoEntriesPrintsTheOwnersThenSendsTheOperatorToItemSix) {
  for (bool statsFileExists : {true, false}) {
    SCOPED_TRACE(statsFileExists);
    dir.write("DAILYTOT.TMP", fixtureDailyTotalsFile());
    if (statsFileExists) {
      dir.write("TMSTATS.TMP", "");
    } else {
      std::filesystem::remove(dir.file("TMSTATS.TMP"));
    }
    printerPort.bytes.clear();
    keys.type("\r");
    reportDailyStats(session);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(row(10), "         THERE ARE NO RECORDS");
    EXPECT_EQ(row(11), "         PLEASE USE OPTION 6 IN MAIN MENU");
    EXPECT_EQ(row(12), "       YOU HAVE TO ENTER PLAYER STATS FIRST");
    const std::vector<std::string> lines = printerPort.lines();
    // Eight lines precede the owners, four owners follow and two empty lines close the part, which
    // puts the fourth owner at index 11.
    ASSERT_EQ(lines.size(), 8u + 4u + 2u) << "the owner part only";
    EXPECT_EQ(lines[11].substr(0, 10), "  4  DAVIS");
    EXPECT_EQ(dir.read("TMSTATS.TMP"), kTerminator);
  }
}

// The label is still printed, with its trailing blank, and nothing comes after it.
TEST_F(DailyReport, AnEmptyDateIsPrintedAsNothing) {
  dir.write("DAILYTOT.TMP", RecordLine().text("").end() + dailyTotalLine(1, "A", "B", 5) +
                                dailyTotalLine(0, "", "", 0));
  dir.write("TMSTATS.TMP", fixtureStatsFile());
  reportDailyStats(session);
  EXPECT_EQ(printerPort.lines()[1], std::string(24, ' ') + "DATE OF GAME STATS: ");
}

// Fields set on an owner beforehand must survive the report, while the day's points read from the
// file arrive in session.dailyOwnerPoints.
TEST_F(DailyReport, ReadsOnlyTheNamesAndPointsOfTheOwners) {
  fixtureDay();
  session.owners[1].telephone = "KEPT";
  session.owners[1].seasonPoints = 99;
  reportDailyStats(session);
  EXPECT_EQ(session.owners[1].telephone, "KEPT");
  EXPECT_EQ(session.owners[1].seasonPoints, 99);
  EXPECT_EQ(session.dailyOwnerPoints[3], 1234);
}

}  // namespace
}  // namespace league::testing
