/*
 * Drives the print menu with scripted keys and compares the screen, the printer port and the data
 * directory with what is expected. Many tests enter through the main menu, where 7 opens the print
 * menu, and let the keys run out so that the KeysExhausted exception freezes the screen at the
 * step of interest. Others call the print menu or a report directly, where a LeagueError comes out
 * as an exception instead of an error screen. Data files must be in dir before the menu runs.
 */
#include "reports/print_menu.h"

#include "app/main_menu.h"
#include "owners/phone_list.h"
#include "reports/fixture_league.h"
#include "reports/owner_totals.h"
#include "reports/owners_and_players.h"
#include "reports/player_totals.h"
#include "reports/players_by_name.h"
#include "stats/daily_report.h"
#include "support/dialogue.h"

namespace league::testing {
namespace {

const char* const kMenuRows[] = {
    "",
    "                     PRINT MENU",
    "",
    "         1. PRINT PLAYER TOTALS (SCREEN)",
    "         2. PRINT PLAYER TOTALS (PRINTER)",
    "         3. PRINT TEAM OWNER TOTALS (SCREEN)",
    "         4. PRINT OWNER TOTALS (PRINTER)",
    "         5. PRINT OWNER AND PLAYER NAMES (SCREEN)",
    "         6. PRINT OWNER AND PLAYER NAMES (PRINTER)",
    "         7. PRINT DAILY PLAYER STATS (PRINTER)",
    "         8. PRINT PLAYER NAMES SORTED BY NAME (PRINTER)",
    "         9. MAIN MENU",
};

class PrintMenu : public DialogueTest {
 protected:
  void SetUp() override { console.setColours(kYellow, kBlue); }
  // Runs the main menu with the keys until they run out.
  void runMenuUntilKeysRunOut(std::string_view script) {
    keys.type(script);
    // The main menu keeps asking for keys, so running out is the normal end of a script here; the
    // screen stays as it was at the unanswered question.
    EXPECT_THROW(runMainMenu(session), KeysExhausted);
  }
  void expectMainMenu() {
    EXPECT_EQ(row(2), "          MAIN MENU") << dump();
    EXPECT_EQ(row(14), "         ENTER SELECTION NUMBER:");
  }
};

TEST_F(PrintMenu, DrawsTheMenuAndAsksInLightRed) {
  // No Enter follows, so the menu is still waiting for the rest of the answer when the keys run
  // out, and prompt, echoed digit and cursor can be examined.
  keys.type("4");
  EXPECT_THROW(runPrintMenu(session), KeysExhausted);
  for (int r = 1; r <= 12; ++r) EXPECT_EQ(row(r), kMenuRows[r - 1]) << r;
  EXPECT_EQ(text(4, 10, 32), "1. PRINT PLAYER TOTALS (SCREEN) ");
  EXPECT_EQ(text(12, 10, 14), "9. MAIN MENU  ");
  EXPECT_EQ(row(13), "");
  EXPECT_EQ(row(15), "         ENTER SELECTION NUMBER: 4");
  EXPECT_EQ(cell(2, 22), (Cell{'P', kYellow, kBlue}));
  EXPECT_EQ(cell(12, 10).fg, kYellow);
  EXPECT_EQ(cell(15, 10), (Cell{'E', kLightRed, kBlue}));
  // The prompt fills columns 10 to 32 and a blank follows, which puts the first typed character in
  // column 34.
  EXPECT_EQ(cell(15, 34), (Cell{'4', kLightRed, kBlue}));
  EXPECT_TRUE(console.screen().cursorVisible()) << "while the answer is typed";
  EXPECT_EQ(console.screen().cursorStartLine(), 1);
  EXPECT_EQ(console.screen().cursorEndLine(), 25);
}

// With no files on disk any report would stop at the "no files" screen and wait for a key.
TEST_F(PrintMenu, AnyOtherNumberReturnsAtOnceWithNothingLoaded) {
  // 2.5 and 1.0001 would pick a report if the answer were cut to a whole number, and -3 would if
  // its sign were dropped.
  for (const char* answer : {"9", "0", "10", "-3", "2.5", "1.0001", "", "ABC"}) {
    keys.type(std::string(answer) + "\r");
    runPrintMenu(session);
    EXPECT_TRUE(keys.empty()) << answer;
    EXPECT_EQ(console.screen().foreground(), kYellow) << answer;
    EXPECT_EQ(printerPort.bytes, "");
  }
  // Exactly 1, written another way, is still 1.
  keys.type("1.0\r");
  // The exception shows that report 1 was started and found no files. It passes through the print
  // menu; the main menu is where it becomes a screen.
  EXPECT_THROW(runPrintMenu(session), LeagueError);
}

TEST_F(PrintMenu, TheMainMenuFollowsARejectedNumber) {
  runMenuUntilKeysRunOut("7\r9\r");
  expectMainMenu();
  EXPECT_EQ(row(16), "") << "the main menu shows no message";
}

struct PrinterSelection {
  const char* selection;
  const char* golden;
};

void PrintTo(const PrinterSelection& c, std::ostream* os) {
  *os << c.selection;
}

// WithParamInterface adds just the parameter, since PrintMenu already derives from the googletest
// base class; TestWithParam would bring in a second one.
class PrintMenuPrinterReports : public PrintMenu,
                                public ::testing::WithParamInterface<PrinterSelection> {};

TEST_P(PrintMenuPrinterReports, PrintTheirReportAsOneJobThenTheMainMenu) {
  fixtureLeague().write(dir);
  dir.write("TMSTATS.TMP", fixtureStatsFile());
  dir.write("DAILYTOT.TMP", fixtureDailyTotalsFile());
  runMenuUntilKeysRunOut(std::string("7\r") + GetParam().selection + "\r");
  expectGolden(GetParam().golden, printerPort.bytes);
  // The counters tell a finished job from one broken off; the bytes alone would not show a job
  // left open or a report split in two.
  EXPECT_EQ(printerPort.endedJobs, 1);
  EXPECT_EQ(printerPort.abandonedJobs, 0);
  expectMainMenu();
}

INSTANTIATE_TEST_SUITE_P(Selections, PrintMenuPrinterReports,
                         ::testing::Values(PrinterSelection{"2", "player_totals.txt"},
                                           PrinterSelection{"4", "owner_totals.txt"},
                                           PrinterSelection{"6", "owners_and_players.txt"},
                                           PrinterSelection{"7", "daily_stats.txt"},
                                           PrinterSelection{"8", "players_by_name.txt"}));

TEST_F(PrintMenu, ScreenReportsShowTheirFirstScreenAndPrintNothing) {
  struct Case {
    const char* selection;
    int row;
    std::string text;
  };
  for (const Case& c : {Case{"1", 2, std::string(32, ' ') + "PLAYER TOTALS"},
                        Case{"3", 2, std::string(33, ' ') + "OWNER TOTALS"},
                        Case{"5", 2, std::string(30, ' ') + "OWNERS AND PLAYERS"}}) {
    fixtureLeague().write(dir);
    runMenuUntilKeysRunOut(std::string("7\r") + c.selection + "\r");
    EXPECT_EQ(row(c.row), c.text) << c.selection;
    EXPECT_EQ(printerPort.bytes, "");
  }
}

TEST_F(PrintMenu, AfterAScreenReportTheMainMenuFollows) {
  fixtureLeague().write(dir);
  // One blank gets past the owner totals, two past the player totals and four past the owners and
  // players. With too few, the script would end on a report screen.
  runMenuUntilKeysRunOut("7\r3\r ");
  expectMainMenu();
  runMenuUntilKeysRunOut("7\r1\r  ");
  expectMainMenu();
  runMenuUntilKeysRunOut("7\r5\r    ");
  expectMainMenu();
}

// Describes what is on disk and what the screen must say. A file named in neither files nor
// emptyFile does not exist for the test.
struct ExitCase {
  const char* selection;
  std::vector<std::string> files;  // written as the fixture league has them
  std::string emptyFile;           // written with only its terminator
  std::string row10;
  std::string row11;
};

void PrintTo(const ExitCase& c, std::ostream* os) {
  *os << c.selection << " " << c.row11;
}

class PrintMenuExits : public PrintMenu, public ::testing::WithParamInterface<ExitCase> {};

// A missing file, or one with no records: its screen, a key, the main menu, nothing printed.
TEST_P(PrintMenuExits, ShowTheirScreenThenTheMainMenu) {
  const ExitCase& c = GetParam();
  const FixtureLeague league = fixtureLeague();
  // Files are written one by one, not with league.write, so that the ones left out are really
  // missing.
  for (const std::string& name : c.files) {
    if (name == "OWNERMAS") dir.write(name, ownerFileBytes(league.owners, league.ownerCount));
    if (name == "TMPLAYER") dir.write(name, playerFileBytes(league.players, 8, Split::kUpdate));
    if (name == "TMSTATS.TMP") dir.write(name, fixtureStatsFile());
    if (name == "DAILYTOT.TMP") dir.write(name, fixtureDailyTotalsFile());
  }
  // With a terminator and nothing before it the file exists and reads to its proper end, yet has
  // no records; that leads to a different screen from a missing file.
  if (c.emptyFile == "OWNERMAS") dir.write(c.emptyFile, kOwnerTerminatorLine);
  if (c.emptyFile == "TMPLAYER") dir.write(c.emptyFile, kPlayerTerminatorLine);
  // Taken after the set-up and before the first run, so a file created by the report would show as
  // a difference.
  const std::vector<std::string> listing = dir.listing();

  runMenuUntilKeysRunOut(std::string("7\r") + c.selection + "\r");
  EXPECT_EQ(row(10), c.row10);
  EXPECT_EQ(row(11), c.row11);
  // The first run stopped on the error screen. This one goes the same way from a new main menu,
  // with a blank added to dismiss that screen.
  runMenuUntilKeysRunOut(std::string("7\r") + c.selection + "\r ");
  expectMainMenu();
  EXPECT_EQ(printerPort.bytes, "");
  EXPECT_EQ(dir.listing(), listing) << "no file created";
}

// The advice depends on the cause: a missing file points to option 1, an owner file without
// records to option 2, a player file without records to option 3.
const std::string kNoFiles = "         THERE ARE NO FILES";
const std::string kUseOption1 = "         PLEASE USE OPTION 1 IN MAIN MENU";
const std::string kNoRecords = "         THERE ARE NO RECORDS";
const std::string kUseOption2 = "         PLEASE USE OPTION 2 IN MAIN MENU";
const std::string kUseOption3 = "         PLEASE USE OPTION 3 IN MAIN MENU";

// Selections 5 and 6 need both files: 5 runs here with the players missing and 6 with the owners
// missing, and both must show the same screen.
INSTANTIATE_TEST_SUITE_P(
    Reports, PrintMenuExits,
    ::testing::Values(ExitCase{"1", {"OWNERMAS"}, "", kNoFiles, kUseOption1},
                      ExitCase{"2", {"OWNERMAS"}, "", kNoFiles, kUseOption1},
                      ExitCase{"3", {"TMPLAYER"}, "", kNoFiles, kUseOption1},
                      ExitCase{"4", {"TMPLAYER"}, "", kNoFiles, kUseOption1},
                      ExitCase{"5", {"OWNERMAS"}, "", kNoFiles, kUseOption1},
                      ExitCase{"6", {"TMPLAYER"}, "", kNoFiles, kUseOption1},
                      ExitCase{"7", {"TMSTATS.TMP"}, "", kNoFiles, kUseOption1},
                      ExitCase{"8", {}, "", kNoFiles, kUseOption1},
                      ExitCase{"1", {}, "TMPLAYER", kNoRecords, kUseOption3},
                      ExitCase{"2", {}, "TMPLAYER", kNoRecords, kUseOption3},
                      ExitCase{"3", {}, "OWNERMAS", kNoRecords, kUseOption2},
                      ExitCase{"4", {}, "OWNERMAS", kNoRecords, kUseOption2},
                      // The owners are checked first; TMPLAYER is not even opened.
                      ExitCase{"5", {}, "OWNERMAS", kNoRecords, kUseOption2},
                      ExitCase{"6", {}, "OWNERMAS", kNoRecords, kUseOption2},
                      ExitCase{"5", {"OWNERMAS"}, "TMPLAYER", kNoRecords, kUseOption3},
                      ExitCase{"6", {"OWNERMAS"}, "TMPLAYER", kNoRecords, kUseOption3},
                      ExitCase{"8", {}, "TMPLAYER", kNoRecords, kUseOption3}));

TEST_F(PrintMenu, AFileCutShortIsTheGeneralErrorScreen) {
  fixtureLeague().write(dir);
  const std::string players = *dir.read("TMPLAYER");
  // Cuts off exactly the terminator, so the records before it are still whole and the reader meets
  // the end of the file where it expects more. That gives neither the no-files nor the no-records
  // screen.
  dir.write("TMPLAYER", players.substr(0, players.size() - kPlayerTerminatorLine.size()));
  runMenuUntilKeysRunOut("7\r1\r");
  EXPECT_EQ(row(10), "              ERROR NUMBER IS : 62");
  runMenuUntilKeysRunOut("7\r1\r ");
  expectMainMenu();
  EXPECT_EQ(printerPort.bytes, "");
}

struct ProgressCase {
  const char* report;
  void (*run)(Session&);
  const char* cutShort;
  // Text from column 25 on. A leading blank counts, so " READING FILES" starts in column 26.
  std::string progress;
};

void PrintTo(const ProgressCase& c, std::ostream* os) {
  *os << c.report;
}

class ProgressLines : public DialogueTest, public ::testing::WithParamInterface<ProgressCase> {};

// What is on the screen while a file is read: seen here when the file turns out short.
TEST_P(ProgressLines, ShowWhileTheFilesAreRead) {
  fixtureLeague().write(dir);
  // Must come after the league is written, which would otherwise put the good file back.
  dir.write(GetParam().cutShort, "1,\"CUT\",\"SHORT\"");
  dir.write("TMSTATS.TMP", fixtureStatsFile());
  // Called without the menu, so no error screen replaces the progress line before it is checked.
  EXPECT_THROW(GetParam().run(session), LeagueError);
  EXPECT_EQ(row(10), std::string(24, ' ') + GetParam().progress) << dump();
  for (int r = 1; r <= kRows; ++r) {
    if (r == 10) continue;
    EXPECT_EQ(row(r), "") << r;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Reports, ProgressLines,
    ::testing::Values(
        ProgressCase{"player totals, screen",
                     [](Session& s) { reportPlayerTotals(s, Destination::kScreen); }, "TMPLAYER",
                     "READING AND SORTING"},
        ProgressCase{"player totals, printer",
                     [](Session& s) { reportPlayerTotals(s, Destination::kPrinter); }, "TMPLAYER",
                     "READING FILES"},
        ProgressCase{"owner totals, screen",
                     [](Session& s) { reportOwnerTotals(s, Destination::kScreen); }, "OWNERMAS",
                     "READING FILES"},
        ProgressCase{"owner totals, printer",
                     [](Session& s) { reportOwnerTotals(s, Destination::kPrinter); }, "OWNERMAS",
                     "READING FILES"},
        ProgressCase{"owners and players, screen",
                     [](Session& s) { reportOwnersAndPlayers(s, Destination::kScreen); },
                     "TMPLAYER", "READING FILES"},
        ProgressCase{"owners and players, printer",
                     [](Session& s) { reportOwnersAndPlayers(s, Destination::kPrinter); },
                     "OWNERMAS", "READING FILES AND SORTING"},
        ProgressCase{"daily stats", reportDailyStats, "DAILYTOT.TMP", "READING AND SORTING"},
        ProgressCase{"players by name", reportPlayersByName, "TMPLAYER", "READING AND SORTING"},
        ProgressCase{"telephone list", showOwnerPhoneList, "OWNERMAS", " READING FILES"}));

}  // namespace
}  // namespace league::testing
