// Print-menu selection 7: the latest stats-entry run on the printer. The owners' points of
// the run under the date typed at its start, then the run's entries, highest points first,
// pitching staffs before the other players.
//
// It reads only the two per-day files; the one change it makes on disk is a terminator
// record appended to TMSTATS.TMP each time it runs, so that reading stops after the run's
// entries however often the report is printed.
#pragma once

#include <string_view>

#include "menu/session.h"

namespace league {

// The lines of a pitching staff and of a batter, here and in the season reports:
// ownerNumber, positionCode, playerName, mlbTeam, then the statistics and the points.
// Pitcher: hits, runs, walks, strikeouts. Batter: at-bats, runs, hits, rbi, home runs.
inline constexpr std::string_view kPitcherLineTemplate =
    "## !  \\                \\ \\                 \\#### #### ###  ####      ###,###- ";
inline constexpr std::string_view kBatterLineTemplate =
    "## !  \\                \\ \\                 \\ ###  ###  ### #### #### ###,###- ";
// The column headings above those lines, with the rule under each. The players-by-name
// report has a pitching heading of its own.
inline constexpr std::string_view kOwnrHeading = "OWNR";
inline constexpr std::string_view kPitcherHeading =
    " # CD PLAYER NAME        TEAM NAME            H    R   BB    SO         TTLS";
inline constexpr int kPitcherRuleLength = 77;
inline constexpr std::string_view kBatterHeading =
    " # CD PLAYER NAME        TEAM NAME            AB   R    H   RBI   HR    TTLS";
inline constexpr int kBatterRuleLength = 78;
// An owner with points: teamNumber, ownerName, teamName, points.
inline constexpr std::string_view kOwnerTotalLineTemplate =
    " ##  \\                 \\ \\                  \\ ###,###-";

void reportDailyStats(Session& s);

}  // namespace league
