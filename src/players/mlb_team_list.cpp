/*
 * Maps team numbers to fixed texts through one strict lookup that throws outside the range. The
 * lookup for typed values checks and rounds first, then uses the strict one, as does the screen
 * list, so the numbers shown and the numbers picked agree.
 */
#include "players/mlb_team_list.h"

#include <array>
#include <cmath>

#include "console/league_error.h"

namespace league {
namespace {

// A text's position gives its number, so the order matters. A text left out would still compile
// and leave an empty one at the end.
constexpr std::array<std::string_view, MlbTeamList::kTeams> kTeamTexts = {
    "ATLANTA BRAVES",      // 1
    "BALTIMORE ORIOLES",   // 2
    "BOSTON RED SOX",      // 3
    "CALIFORNIA ANGELS",   // 4
    "CHICAGO CUBS",        // 5
    "CHICAGO WHITE SOX",   // 6
    "CINCINNATI REDS",     // 7
    "CLEVELAND INDIANS",   // 8
    "DETROIT TIGERS",      // 9
    "HOUSTON ASTROS",      // 10
    "KANSAS CITY ROYALS",  // 11
    "L.A. DODGERS",        // 12
    "MILWAUKEE BREWERS",   // 13
    "MINNESOTA TWINS",     // 14
    "MONTREAL EXPOS",      // 15
    "N.Y. METS",           // 16
    "N.Y. YANKEES",        // 17
    "OAKLAND A'S",         // 18
    "PHILA. PHILLIES",     // 19
    "PITTSBURG PIRATES",   // 20
    "ST.LOUIS CARDS",      // 21
    "SAN DIEGO PADRES",    // 22
    "SAN FRAN. GIANTS",    // 23
    "SEATTLE MARINERS",    // 24
    "TEXAS RANGERS",       // 25
    "TORONTO BLUE JAYS",   // 26
};

// Two teams a line make 26 / 2 = 13 lines; an odd count would lose its last team.
constexpr int kListLines = MlbTeamList::kTeams / 2;
constexpr int kLeftColumn = 35;
constexpr int kRightColumn = 58;

void writeTeam(Console& con, int column, int number) {
  con.tabTo(column);
  con.writeNumber(static_cast<float>(number));
  con.writeText(" ");
  con.writeText(MlbTeamList::team(number));
}

}  // namespace

std::string_view MlbTeamList::team(int number) {
  if (number < 1 || number > kTeams) throw LeagueError(kErrSubscriptOutOfRange);
  return kTeamTexts[static_cast<std::size_t>(number - 1)];
}

std::optional<std::string_view> MlbTeamList::teamFor(float value) {
  // The range is tested before rounding, so 0.6 and 26.4 are refused although they would round to
  // 1 and 26. The negated form also refuses NaN, for which both comparisons are false.
  if (!(value >= 1 && value <= kTeams)) return std::nullopt;
  return team(static_cast<int>(std::nearbyint(value)));
}

void showTeamList(Console& con) {
  for (int line = 1; line <= kListLines; ++line) {
    writeTeam(con, kLeftColumn, 2 * line - 1);
    writeTeam(con, kRightColumn, 2 * line);
    con.endLine();
  }
}

}  // namespace league
