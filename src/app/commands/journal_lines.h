// How the journal's commands write a commit: one line of its number, local time, what made it
// and the files it changed.
#pragma once

#include <ostream>
#include <string>

#include "console/league_error.h"
#include "league/journal/folder_recovery.h"
#include "league/journal/journal.h"
#include "league/quoted_text.h"

namespace league {

// The system's file error numbers in words; any other error says what it is itself.
std::string fileErrorText(const LeagueError& e);

// "  12  2026-07-04 21:30:05  stats JULY 4  DAILYTOT.TMP OWNERMAS TMPLAYER TMSTATS.TMP"
std::string commitLine(const CommitInfo& commit);

// The refusal of a change while a stats-entry run with entries is unfinished: taking the run
// up later puts back what its entries left, which would undo the change. `doing`: "undoing".
std::optional<std::string> unfinishedRunRefusal(Journal& j, std::string_view doing);

// What a changing command did: the new commit's line, or that nothing changed; and, when
// its files could not all be put in place yet, that the next start of the league does it.
// Returns the exit status.
int reportCommit(const std::string& folder, const CommitResult& result, std::ostream& out,
                 std::ostream& err);

}  // namespace league
