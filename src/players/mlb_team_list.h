// The 26 major-league teams a rostered player can belong to, numbered 1 to 26 as the operator
// picks them, and the team list screen that shows them. A player record keeps the team's text,
// never its number, so the texts are part of what TMPLAYER holds and are spelled exactly.
#pragma once

#include <optional>
#include <string_view>

#include "console/console.h"

namespace league {

class MlbTeamList {
 public:
  static constexpr int kTeams = 26;

  // The text of team 1 to 26; any other number raises error 9.
  static std::string_view team(int number);
  // The team a typed number picks: accepted from 1 to 26, the nearest team number, an exact
  // half going to the even one (2.5 is team 2, 3.5 team 4). Nothing for any other value.
  static std::optional<std::string_view> teamFor(float value);
};

// The list in two columns on 13 lines from the cursor's line: teams 2r-1 and 2r on line r.
// The cursor ends at column 1 of the line below.
void showTeamList(Console& con);

}  // namespace league
