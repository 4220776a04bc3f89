// The saves of the main menu's functions as the tests that interrupt them type them: the
// league's files before, the keys up to the question whose answer starts the save, that answer,
// and what the screen shows once the save is complete.
#pragma once

#include <string>
#include <vector>

#include "robustness/league_fixtures.h"

namespace league::robustness {

struct SaveCase {
  const char* name;
  // The league's files before the function runs.
  Snapshot before;
  // Typed after the welcome screen, up to the question whose answer starts the save.
  const char* keys;
  const char* readyText;
  const char* finalKey;
  // On the screen once the save is complete.
  const char* doneText;
};

// The owner entry's save, the player entry's sorted save, the end of a stats-entry run and the
// new year, each on a league of nearly or fully the largest size.
std::vector<SaveCase> saveCases();

// Puts the league's files back as they were before the function; temporaries are left alone,
// since removing them is the next start's business.
void restore(const std::string& folder, const Snapshot& before);

// The data files of a snapshot, leaving out the journal and the temporaries.
Snapshot leagueFiles(const Snapshot& all);

}  // namespace league::robustness
