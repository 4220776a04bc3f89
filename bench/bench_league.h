// The league the benchmarks work on: 20 owners and a full roster of 200 players sorted by
// team, every eighth a pitching staff, in a fresh folder under /tmp; and the operator's keys
// for one day of the stats-entry run over it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "league/posix_file_store.h"
#include "menu/master_files.h"
#include "menu/session.h"

namespace league::bench {

inline bool isStaff(int slot) {
  return slot % 8 == 1;
}

// The keys of one day: the date, then every player's figures, a staff's two pitchers.
inline std::string dayScript() {
  std::string keys = "JUNE 5, 1991\r";
  for (int slot = 1; slot <= kMaxPlayers; ++slot) {
    keys += isStaff(slot) ? "\r3\r1\r2\r5\rY\r4\r3\r1\r2\rN\r" : "\r4\r1\r2\r3\r1\r";
    if (slot < kMaxPlayers) keys += "Y\r";
  }
  return keys;
}

inline std::string makeFolder() {
  char name[] = "/tmp/league-bench.XXXXXX";
  return mkdtemp(name);
}

inline void removeFolder(const std::string& folder) {
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

// Fills the session's tables with the league and writes OWNERMAS and TMPLAYER.
inline void writeLeague(Session& session) {
  for (int t = 1; t <= kMaxOwners; ++t)
    session.owners[t] = OwnerRecord{float(t), "OWNER " + std::to_string(t), "555-0000",
                                    "FANTASY TEAM " + std::to_string(t), 0};
  for (int slot = 1; slot <= kMaxPlayers; ++slot) {
    const std::string team = "MLB TEAM " + std::to_string(10 + (slot - 1) / 8);
    session.players[slot] =
        isStaff(slot) ? PlayerRecord{float(slot % kMaxOwners + 1), "P", "PITCHING STAFF", team}
                      : PlayerRecord{float(slot % kMaxOwners + 1), "R",
                                     "PLAYER NUMBER " + std::to_string(slot), team};
  }
  saveOwners(session, kMaxOwners);
  savePlayers(session, kMaxPlayers, Split::kEntry);
}

}  // namespace league::bench
