// The team-list screens of a league with a club list of its own: today's 30 clubs and a list of
// 39 in three columns, a short list in the 1990 list's two columns, each drawn beside the
// player entry form and read back, and the team number taken from 1 to the list's length.
#include "app/main_menu.h"
#include "league/club_file.h"
#include "menu/master_files.h"
#include "players/mlb_team_list.h"
#include "players/player_entry.h"
#include "players/player_update.h"
#include "support/dialogue.h"

namespace league::testing {
namespace {

const std::string kTerminator(kPlayerTerminatorLine);

// Today's list: clubs 3r-2, 3r-1 and 3r on row r, each number ending in column 17, 39 or 61
// and each text starting in column 19, 41 or 63.
const char* const kTodayRows[] = {
    "                1 ARIZ. DIAMONDBACKS  2 ATHLETICS           3 ATLANTA BRAVES",
    "                4 BALTIMORE ORIOLES   5 BOSTON RED SOX      6 CHICAGO CUBS",
    "                7 CHICAGO WHITE SOX   8 CINCINNATI REDS     9 CLEVE. GUARDIANS",
    "               10 COLORADO ROCKIES   11 DETROIT TIGERS     12 HOUSTON ASTROS",
    "               13 KANSAS CITY ROYALS 14 L.A. ANGELS        15 L.A. DODGERS",
    "               16 MIAMI MARLINS      17 MILWAUKEE BREWERS  18 MINNESOTA TWINS",
    "               19 N.Y. METS          20 N.Y. YANKEES       21 PHILA. PHILLIES",
    "               22 PITTSBURGH PIRATES 23 ST.LOUIS CARDS     24 SAN DIEGO PADRES",
    "               25 SAN FRAN. GIANTS   26 SEATTLE MARINERS   27 TAMPA BAY RAYS",
    "               28 TEXAS RANGERS      29 TORONTO BLUE JAYS  30 WASH. NATIONALS",
};

// 39 clubs of 18 characters, the longest a list holds.
std::vector<std::string> longestList() {
  std::vector<std::string> texts;
  for (int i = 1; i <= 39; ++i) {
    std::string t = "CLUB NUMBER " + std::to_string(i);
    texts.push_back(t + std::string(18 - t.size(), 'X'));
  }
  return texts;
}

class ClubListScreens : public DialogueTest {
 protected:
  void SetUp() override {
    console.setColours(kYellow, kBlue);
    console.setCursorShape(1, 25);
  }
  void giveList(const std::vector<std::string>& texts) {
    dir.write("CLUBLIST", clubFileBytes(texts));
  }
  void giveTodaysList() { dir.write("CLUBLIST", clubFileBytes(todaysClubs())); }
};

TEST_F(ClubListScreens, TodaysThirtyClubsInThreeAlignedColumns) {
  console.clearScreen();
  showTeamList(console, todaysClubs());
  for (int r = 1; r <= 10; ++r) EXPECT_EQ(row(r), kTodayRows[r - 1]) << r;
  for (int r = 11; r <= 25; ++r) EXPECT_EQ(row(r), "") << r;
  EXPECT_EQ(console.screen().cursorRow(), 14);
  EXPECT_EQ(console.screen().cursorColumn(), 1);
  EXPECT_EQ(cell(10, 63), (Cell{'W', kYellow, kBlue}));
}

TEST_F(ClubListScreens, ThirtyNineClubsFillThirteenRowsWithinColumns15To80) {
  const std::vector<std::string> texts = longestList();
  console.clearScreen();
  // What the entry form has on row 5 at the largest slot, and the form's rows below.
  console.writeAt(5, 1, "RECORD # ");
  console.writeNumber(200);
  console.writeAt(15, 1, "ENTER TEAM OWNER NUMBER: ");
  showTeamList(console, ClubList::ownList(texts));
  for (int r = 1; r <= 13; ++r) {
    for (int c = 1; c <= 3; ++c) {
      const int number = 3 * (r - 1) + c;
      const int column = 15 + 22 * (c - 1);
      const std::string digits = std::to_string(number);
      EXPECT_EQ(
          text(r, column + 3 - static_cast<int>(digits.size()), static_cast<int>(digits.size())),
          digits);
      EXPECT_EQ(text(r, column + 4, 18), texts[static_cast<std::size_t>(number - 1)]);
    }
    if (r != 5) {
      EXPECT_EQ(text(r, 1, 14), std::string(14, ' ')) << r;
    }
  }
  EXPECT_EQ(text(5, 1, 14), "RECORD #  200 ");
  EXPECT_EQ(text(13, 63, 18), "CLUB NUMBER 39XXXX");
  EXPECT_EQ(row(14), "");
  EXPECT_EQ(row(15), "ENTER TEAM OWNER NUMBER:");
  EXPECT_EQ(console.screen().cursorRow(), 14);
  EXPECT_EQ(console.screen().cursorColumn(), 1);
}

TEST_F(ClubListScreens, AShortListIsLaidOutAsThe1990List) {
  console.clearScreen();
  showTeamList(console, ClubList::ownList({"NORTH", "SOUTH", "EAST"}));
  EXPECT_EQ(row(1), "                                   1  NORTH               2  SOUTH");
  EXPECT_EQ(row(2), "                                   3  EAST");
  for (int r = 3; r <= 13; ++r) EXPECT_EQ(row(r), "") << r;
  EXPECT_EQ(console.screen().cursorRow(), 14);
  // The built-in list through the league's list is the 1990 screen itself.
  Screen oldScreen = console.screen();
  console.clearScreen();
  showTeamList(console);
  oldScreen = console.screen();
  console.clearScreen();
  showTeamList(console, builtIn1990Clubs());
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(console.screen().rowText(r), oldScreen.rowText(r));
}

// Texts of 18 characters after two-digit numbers reach column 80 of the right column: the
// list still takes rows 1 to 13, each row two clubs.
TEST_F(ClubListScreens, TwentySixClubsOfTheLongestTextsStayOnTheirRows) {
  std::vector<std::string> texts = longestList();
  texts.resize(26);
  console.clearScreen();
  showTeamList(console, ClubList::ownList(texts));
  for (int r = 1; r <= 13; ++r) {
    // A one-digit number is a column shorter, as in the 1990 list.
    EXPECT_EQ(text(r, 2 * r - 1 < 10 ? 39 : 40, 18), texts[static_cast<std::size_t>(2 * r - 2)]);
    EXPECT_EQ(text(r, 2 * r < 10 ? 62 : 63, 18), texts[static_cast<std::size_t>(2 * r - 1)]);
  }
  EXPECT_EQ(row(14), "");
  EXPECT_EQ(console.screen().cursorRow(), 14);
  EXPECT_EQ(console.screen().cursorColumn(), 1);
}

TEST_F(ClubListScreens, ATeamNumberIsTakenFrom1ToTheListsLength) {
  struct Case {
    float typed;
    const char* team;  // nullptr: refused
  };
  const Case cases[] = {{0, nullptr},
                        {0.9f, nullptr},
                        {1, "ARIZ. DIAMONDBACKS"},
                        {26, "SEATTLE MARINERS"},
                        {27, "TAMPA BAY RAYS"},
                        {29.5f, "WASH. NATIONALS"},
                        {28.5f, "TEXAS RANGERS"},
                        {30, "WASH. NATIONALS"},
                        {30.1f, nullptr},
                        {31, nullptr}};
  for (const Case& c : cases) {
    const std::optional<std::string_view> team = teamFor(todaysClubs(), c.typed);
    if (c.team) {
      EXPECT_EQ(team, c.team) << c.typed;
    } else {
      EXPECT_FALSE(team) << c.typed;
    }
  }
}

TEST_F(ClubListScreens, PlayerEntryShowsTheLeaguesListAndStoresTheClubsText) {
  startEmptyLeague();
  giveTodaysList();
  // Team 31 is refused and asked again; 30 is taken.
  keys.type("3\rR\rSOTO JUAN\r31\r30\rN\r");
  enterPlayers(session);
  EXPECT_EQ(dir.read("TMPLAYER"),
            "3,\"R\",\"SOTO JUAN\",\"WASH. NATIONALS\"\r\n0,0,0,0,0\r\n0,0\r\n" + kTerminator);
  // The form drawn beside the list, the slot on row 5 clear of it.
  keys.type("3\rR\rA\r");
  EXPECT_THROW(enterPlayers(session), KeysExhausted);
  for (int r = 1; r <= 10; ++r) {
    if (r == 5) continue;
    EXPECT_EQ(row(r), kTodayRows[r - 1]) << r;
  }
  EXPECT_EQ(row(5), "RECORD #  2 " + std::string(kTodayRows[4]).substr(12));
  EXPECT_EQ(row(18), "ENTER PLAYER TEAM NUMBER:");
}

TEST_F(ClubListScreens, PlayerUpdateOffersTheLeaguesList) {
  startEmptyLeague();
  dir.write("OWNERMAS", "1,\"A\",\"555\",\"T\",0\r\n0,\"\",\"\",\"\",0\r\n");
  dir.write("TMPLAYER", "1,\"R\",\"X\",\"BOSTON RED SOX\"\r\n0,0,0,0,0\r\n0,0\r\n" + kTerminator);
  giveTodaysList();
  // Select the player, change 4, team 27, no more changes.
  keys.type("\r4\r27\r5\rN\r");
  updatePlayers(session);
  EXPECT_EQ(dir.read("TMPLAYER"),
            "1,\"R\",\"X\",\"TAMPA BAY RAYS\"\r\n0,0,0,0\r\n0,0,0\r\n" + kTerminator);
}

// A CLUBLIST that holds no list is the general error screen with its own number, and nothing
// is written.
TEST_F(ClubListScreens, ADamagedClubListIsTheGeneralErrorScreen) {
  startEmptyLeague();
  const std::string roster = *dir.read("TMPLAYER");
  for (const std::string& bytes :
       {std::string("\"METS\"\r\n"), std::string("\"A\"\r\n\"A\"\r\n\"\"\r\n"), std::string("")}) {
    dir.write("CLUBLIST", bytes);
    keys.type("3\r");
    EXPECT_THROW(runMainMenu(session), KeysExhausted);
    EXPECT_EQ(row(10), "              ERROR NUMBER IS : 141") << dump();
    EXPECT_EQ(dir.read("TMPLAYER"), roster);
    EXPECT_EQ(dir.read("CLUBLIST"), bytes);
    keys = ScriptedKeys();
  }
}

}  // namespace
}  // namespace league::testing
