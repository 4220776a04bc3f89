// The menu's frame, main-menu item 1: starts a new season with empty master files. The
// season it replaces is kept first as OWNERMAS.BAK and TMPLAYER.BAK, replacing the copies of
// the season before.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "league/channels.h"
#include "menu/session.h"

namespace league {

inline constexpr std::string_view kBackupSuffix = ".BAK";

// The name of the copy of a master file that the new year keeps: OWNERMAS.BAK, TMPLAYER.BAK.
std::string backupName(const DataFile& file);

// Every file the program rewrites through a temporary file: the four data files and the new
// year's two copies. Start-up removes the temporaries a killed program left for these.
std::vector<std::string> rewrittenFiles();

void newYear(Session& s);

}  // namespace league
