// The major-league clubs a rostered player can belong to, numbered from 1 as the operator picks
// them, and the team list screen that shows them. A player record keeps the club's text, never
// its number, so the texts are part of what TMPLAYER holds and are spelled exactly.
//
// A league's clubs are its club list (league/club_file.h): the built-in 26 of 1990 unless the
// league keeps a list of its own.
#pragma once

#include <optional>
#include <string_view>

#include "console/console.h"
#include "league/club_list.h"

namespace league {

// The built-in list of 1990.
class MlbTeamList {
 public:
  static constexpr int kTeams = 26;

  // The text of team 1 to 26; any other number raises error 9.
  static std::string_view team(int number);
  // The team a typed number picks: accepted from 1 to 26, the nearest team number, an exact
  // half going to the even one (2.5 is team 2, 3.5 team 4). Nothing for any other value.
  static std::optional<std::string_view> teamFor(float value);
};

// The same for a league's list: accepted from 1 to the list's length.
std::optional<std::string_view> teamFor(const ClubList& clubs, float value);

// The built-in list of 1990 in two columns on 13 lines from the cursor's line: teams 2r-1 and
// 2r on line r. The cursor ends at column 1 of the line below.
void showTeamList(Console& con);

// A league's list. Up to 26 clubs: as the 1990 list, two columns on 13 lines from the cursor's
// line. 27 to 39 clubs: three columns on rows 1 to 13, clubs 3r-2, 3r-1 and 3r on row r, each
// number right-aligned and each text starting in the same column, all within columns 15 to 80
// (clear of the entry form's "RECORD # " and slot number on row 5); the cursor then goes to
// row 14, column 1.
void showTeamList(Console& con, const ClubList& clubs);

}  // namespace league
