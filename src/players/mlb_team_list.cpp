#include "players/mlb_team_list.h"

#include <cmath>

#include "console/league_error.h"

namespace league {
namespace {

constexpr int kListLines = 13;
constexpr int kLeftColumn = 35;
constexpr int kRightColumn = 58;

// The three-column list: each club in 22 columns (a number right-aligned in three, a blank, the
// text in up to 18), the last ending at column 80.
constexpr int kThreeColumns[] = {15, 37, 59};
constexpr int kTwoColumnClubs = 2 * kListLines;

void writeTeam(Console& con, int column, int number, std::string_view text) {
  con.tabTo(column);
  con.writeNumber(static_cast<float>(number));
  con.writeText(" ");
  con.writeText(text);
}

}  // namespace

std::string_view MlbTeamList::team(int number) {
  if (number < 1 || number > kTeams) throw LeagueError(kErrSubscriptOutOfRange);
  return builtIn1990Clubs()[static_cast<std::size_t>(number - 1)].text;
}

std::optional<std::string_view> MlbTeamList::teamFor(float value) {
  return league::teamFor(builtIn1990Clubs(), value);
}

std::optional<std::string_view> teamFor(const ClubList& clubs, float value) {
  if (!(value >= 1 && value <= static_cast<float>(clubs.size()))) return std::nullopt;
  const long number = std::lrint(value);
  return clubs[static_cast<std::size_t>(number - 1)].text;
}

void showTeamList(Console& con) {
  showTeamList(con, builtIn1990Clubs());
}

void showTeamList(Console& con, const ClubList& clubs) {
  const int count = static_cast<int>(clubs.size());
  const auto text = [&clubs](int number) -> std::string_view {
    return clubs[static_cast<std::size_t>(number - 1)].text;
  };
  if (count <= kTwoColumnClubs) {
    for (int line = 1; line <= kListLines; ++line) {
      const int row = con.screen().cursorRow();
      for (int number : {2 * line - 1, 2 * line}) {
        if (number <= count)
          writeTeam(con, number % 2 ? kLeftColumn : kRightColumn, number, text(number));
      }
      // A text of 18 characters in the right column ends in column 80, which has already
      // taken the cursor to the next line.
      if (con.screen().cursorRow() == row) con.endLine();
    }
    return;
  }
  for (int number = 1; number <= count; ++number) {
    const int row = (number - 1) / 3 + 1;
    const int column = kThreeColumns[(number - 1) % 3];
    // The number's sign place and digits end at the same column whatever its digits.
    con.moveCursor(row, number < 10 ? column + 1 : column);
    con.writeNumber(static_cast<float>(number));
    con.writeText(text(number));
  }
  con.moveCursor(kListLines + 1, 1);
}

}  // namespace league
