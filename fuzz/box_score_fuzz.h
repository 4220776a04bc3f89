// What the box-score fuzz targets share: a small league of today's clubs, and the day made
// from box lines checked against it.
#pragma once

#include <vector>

#include "fuzz_session.h"
#include "league/club_list.h"
#include "league/record_format.h"
#include "menu/master_files.h"
#include "stats/stats_import.h"

namespace league::fuzz {

inline const LoadedLeague& todaysLeague() {
  static const LoadedLeague league = [] {
    LoadedLeague l;
    l.clubs = todaysClubs();
    l.owners[1] = OwnerRecord{1, "ABLE", "555", "ACES", 0};
    l.owners[2] = OwnerRecord{2, "BAKER", "555", "BEARS", 0};
    l.ownerCount = 2;
    l.players[1] = PlayerRecord{1, "P", "PITCHING STAFF", "HOUSTON ASTROS"};
    l.players[2] = PlayerRecord{2, "R", "BREGMAN", "HOUSTON ASTROS"};
    l.players[3] = PlayerRecord{1, "I", "J. PENA", "HOUSTON ASTROS"};
    l.players[4] = PlayerRecord{2, "P", "PITCHING STAFF", "TORONTO BLUE JAYS"};
    l.players[5] = PlayerRecord{1, "R", "BICHETTE, BO", "TORONTO BLUE JAYS"};
    l.players[6] = PlayerRecord{2, "R", "GARCIA", "TEXAS RANGERS"};
    l.players[7] = PlayerRecord{1, "R", "SPRINGER", "N.Y. YANKEES"};
    l.playerCount = 7;
    return l;
  }();
  return league;
}

// The day of the lines, refused with an ImportError or made whole: every credited line counted,
// and the player file holding every entry.
inline void checkDay(const BoxFile& file) {
  ImportedDay day;
  try {
    day = importBoxDay(todaysLeague(), {DayFile{"f", file}}, "D");
  } catch (const ImportError&) {
    return;
  }
  const LineCounts& c = day.summary.total;
  check(c.read == static_cast<int>(file.lines.size()), "a line not counted");
  check(c.credited + c.notRostered + c.otherClubs + c.refused == c.read, "a line counted twice");
  check(c.credited > 0 && !day.summary.entries.empty(), "a day that credits no one");
  RecordReader players(day.playerMaster);
  for (int i = 0; i < todaysLeague().playerCount; ++i)
    check(readPlayerRecord(players).ownerNumber != 0, "a lost player");
  check(readPlayerRecord(players).ownerNumber == 0, "TMPLAYER without its terminator");
}

}  // namespace league::fuzz
