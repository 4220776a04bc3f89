/*
 * Checks the numbered team list in its two uses: as a picture on the console and as a lookup from
 * a number to a team name. The lookup comes in two forms with different failures: teamFor takes a
 * typed float and returns nothing for a refused one, while team takes an int and throws.
 */
#include "players/mlb_team_list.h"

#include "support/dialogue.h"

namespace league::testing {
namespace {

class TeamList : public DialogueTest {};

// Teams 2r-1 and 2r on row r: the numbers in columns 36 and 59 (36-37 and 59-60 for two
// digits), each team's text after one more blank.
const char* const kListRows[] = {
    "                                   1  ATLANTA BRAVES      2  BALTIMORE ORIOLES",
    "                                   3  BOSTON RED SOX      4  CALIFORNIA ANGELS",
    "                                   5  CHICAGO CUBS        6  CHICAGO WHITE SOX",
    "                                   7  CINCINNATI REDS     8  CLEVELAND INDIANS",
    "                                   9  DETROIT TIGERS      10  HOUSTON ASTROS",
    "                                   11  KANSAS CITY ROYALS 12  L.A. DODGERS",
    "                                   13  MILWAUKEE BREWERS  14  MINNESOTA TWINS",
    "                                   15  MONTREAL EXPOS     16  N.Y. METS",
    "                                   17  N.Y. YANKEES       18  OAKLAND A'S",
    "                                   19  PHILA. PHILLIES    20  PITTSBURG PIRATES",
    "                                   21  ST.LOUIS CARDS     22  SAN DIEGO PADRES",
    "                                   23  SAN FRAN. GIANTS   24  SEATTLE MARINERS",
    "                                   25  TEXAS RANGERS      26  TORONTO BLUE JAYS",
};

TEST_F(TeamList, ThirteenRowsInTwoColumns) {
  console.setColours(kYellow, kBlue);
  console.clearScreen();
  showTeamList(console);
  for (int r = 1; r <= 13; ++r) EXPECT_EQ(row(r), kListRows[r - 1]) << r;
  // The name starts at column 39 behind a one-digit number and at 40 behind two digits, so names
  // shift by one from row 5 on in the right half.
  EXPECT_EQ(text(1, 36, 1), "1");
  EXPECT_EQ(text(1, 39, 14), "ATLANTA BRAVES");
  EXPECT_EQ(text(6, 36, 2), "11");
  EXPECT_EQ(text(6, 40, 18), "KANSAS CITY ROYALS");
  EXPECT_EQ(text(1, 59, 1), "2");
  EXPECT_EQ(text(1, 62, 17), "BALTIMORE ORIOLES");
  EXPECT_EQ(text(13, 59, 2), "26");
  EXPECT_EQ(text(13, 63, 17), "TORONTO BLUE JAYS");
  EXPECT_EQ(console.screen().cursorRow(), 14);
  EXPECT_EQ(console.screen().cursorColumn(), 1);
  // TORONTO BLUE JAYS starts at column 63 and ends at 79, one short of the screen edge.
  EXPECT_EQ(cell(13, 79), (Cell{'S', kYellow, kBlue}));
}

TEST_F(TeamList, ATypedNumberPicksTheNearestTeamHalvesToEven) {
  struct Case {
    float typed;
    const char* team;  // nullptr: refused
  };
  // The range is tested on the typed value, before rounding: 0.99 and 26.01 are refused although
  // they would round to 1 and 26. Inside the range a half goes to the even number, so 2.5 gives
  // team 2 and 3.5 gives team 4. The values near the float limit must be refused without being
  // converted to an int.
  const Case cases[] = {
      {1, "ATLANTA BRAVES"},
      {26, "TORONTO BLUE JAYS"},
      {2.5f, "BALTIMORE ORIOLES"},
      {3.5f, "CALIFORNIA ANGELS"},
      {25.5f, "TORONTO BLUE JAYS"},
      {1.4f, "ATLANTA BRAVES"},
      {21, "ST.LOUIS CARDS"},
      {24.6f, "TEXAS RANGERS"},
      {0, nullptr},
      {0.99f, nullptr},
      {26.01f, nullptr},
      {27, nullptr},
      {-1, nullptr},
      {3.4e38f, nullptr},
      {-3.4e38f, nullptr},
  };
  for (const Case& c : cases) {
    std::optional<std::string_view> team = MlbTeamList::teamFor(c.typed);
    if (c.team)
      EXPECT_EQ(team, std::string_view(c.team)) << c.typed;
    else
      EXPECT_EQ(team, std::nullopt) << c.typed;
  }
}

TEST_F(TeamList, ANumberOutsideTheListIsOutOfRange) {
  for (int number : {0, 27, -1}) {
    // The error is caught by hand because its number is checked too; a call that returns is
    // reported as a failure.
    try {
      MlbTeamList::team(number);
      ADD_FAILURE() << number;
    } catch (const LeagueError& e) {
      EXPECT_EQ(e.number, kErrSubscriptOutOfRange);
    }
  }
}

}  // namespace
}  // namespace league::testing
