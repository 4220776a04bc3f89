#include "robustness/save_cases.h"

#include <filesystem>

namespace league::robustness {

std::vector<SaveCase> saveCases() {
  return {
      // 18 owners on file, one more typed in: OWNERMAS is rewritten.
      {"OwnerEntry",
       {{"OWNERMAS", ownersFile(18)}, {"TMPLAYER", playersFile(200, 18)}},
       "2\rNEW OWNER\r555-9999\rNEW TEAM\r",
       "DO YOU WANT TO ENTER MORE",
       "N\r",
       "ENTER SELECTION NUMBER:"},
      // 198 players on file, one more typed in: 199 players sorted by team and written.
      {"PlayerEntrySortedSave",
       {{"OWNERMAS", ownersFile(20)}, {"TMPLAYER", playersFile(198, 20)}},
       "3\r7\rR\rNEW PLAYER\r12\r",
       "DO YOU WANT TO ENTER MORE  (Y/N)?",
       "N\r",
       "ENTER SELECTION NUMBER:"},
      // A full league; one batter's day entered, then the run ends with "N": the end-of-run
      // rewrite of DAILYTOT.TMP, OWNERMAS and TMPLAYER.
      {"StatsEntryEndOfRun",
       {{"OWNERMAS", ownersFile(20)},
        {"TMPLAYER", playersFile(200, 20)},
        {"DAILYTOT.TMP", "\"MAY 1\"\r\n1,\"OWNER 1\",\"TEAM 1\",3\r\n0,\"\",\"\",0\r\n"}},
       "6\rJUNE 5\r\r4\r1\r2\r3\r1\r",
       "ENTER NEXT PLAYERS STATS (Y/N)?",
       "N\r",
       "ENTER SELECTION NUMBER:"},
      // A full league and the copies of the season before it: the new year keeps this season
      // in the copies and empties both master files.
      {"NewYear",
       {{"OWNERMAS", ownersFile(20)},
        {"TMPLAYER", playersFile(200, 20)},
        {"OWNERMAS.BAK", ownersFile(3)},
        {"TMPLAYER.BAK", playersFile(10, 3)}},
       "1\r",
       "ARE YOU SURE YOU WANT A NEW YEAR (Y/N)",
       "Y\r",
       "PRESS ENTER TO CONTINUE"},
  };
}

void restore(const std::string& folder, const Snapshot& before) {
  // A league as it was before: with no journal of what came after, and no data file that it
  // did not hold.
  for (const char* journal : {"LEAGUE.DB", "LEAGUE.DB-wal", "LEAGUE.DB-shm", "LEAGUE.DB-run"})
    std::filesystem::remove(folder + "/" + journal);
  for (const char* data : {"OWNERMAS", "TMPLAYER", "TMSTATS.TMP", "DAILYTOT.TMP"})
    if (!before.count(data)) std::filesystem::remove(folder + "/" + data);
  for (const auto& [name, bytes] : before) writeFile(folder, name, bytes);
}

Snapshot leagueFiles(const Snapshot& all) {
  Snapshot files;
  for (const auto& [name, bytes] : all) {
    // The journal is no data file.
    if (name.starts_with("LEAGUE.DB") || name.ends_with(".tmp")) continue;
    files[name] = bytes;
  }
  return files;
}

}  // namespace league::robustness
