// The menu's frame, main-menu item 1: starts a new season with empty master files. The
// season it replaces is kept first as OWNERMAS.BAK and TMPLAYER.BAK (and the league's club
// list, which stays, as CLUBLIST.BAK), replacing the copies of the season before.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "league/channels.h"
#include "menu/session.h"

namespace league {

inline constexpr std::string_view kBackupSuffix = ".BAK";

// The name of the copy of a file that the new year keeps: OWNERMAS.BAK, TMPLAYER.BAK,
// CLUBLIST.BAK.
std::string backupName(const DataFile& file);

// Every file the program rewrites through a temporary file: the data files and the new
// year's copies. Start-up removes the temporaries a killed program left for these.
std::vector<std::string> rewrittenFiles();

void newYear(Session& s);

}  // namespace league
