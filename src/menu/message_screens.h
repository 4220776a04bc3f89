// The menu's frame: the message screens shared by several functions, and the sorted rewrite
// of the player file.
#pragma once

#include <string>

#include "league/record_format.h"
#include "menu/session.h"

namespace league {

// The adding functions' screen for a full master file: waits for Enter.
void showFileFull(Session& s);
// "THERE ARE NO RECORDS", sending the operator to main-menu item 2, 3 or 6 first.
void showNoRecords(Session& s, int option);
// A progress line at row 10, column 25 of a cleared screen while a report works.
void showProgress(Console& con, std::string_view text);
// "PRINTING" alone on the screen while a printer report runs.
void showPrintingNotice(Console& con);
inline constexpr std::string_view kPrintingNotice = "PRINTING";
// The heading over the record line of the roster browse screens, on row 7.
inline constexpr std::string_view kRosterHeading =
    "   OWNER #    PLAYER CODE     PLAYER NAME               TEAM NAME";
// One player's record line on row 8 under kRosterHeading, in light red; yellow again after it,
// and the cursor on the next row.
void showRosterLine(Console& con, const PlayerRecord& player);
// What an answer to a roster browse question does. Only these eight single letters move or
// leave; every other answer, the empty one included, opens the player shown.
enum class BrowseKey { kNext, kTeamNext, kPrevious, kExit, kOpen };
BrowseKey browseKeyOf(const std::string& answer);
// The owners' standard save of slots 1 to n, with "WRITING TO FILES" on the screen meanwhile.
void saveOwnersShowingProgress(Session& s, int n);
// Sorts slots 1 to n of PlayerTable by major-league team and rewrites TMPLAYER.
void sortAndSavePlayers(Session& s, int n, Split split);

}  // namespace league
