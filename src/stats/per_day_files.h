// The per-day files of a stats-entry run and the rewrite that ends it.
//
// TMSTATS.TMP holds one StatsEntry per entry taken in the run, appended as each entry is
// finished, so entries already taken survive a run that is abandoned. DAILYTOT.TMP holds the
// run's date and every loaded owner's points of the run. Both are read by the daily report.
//
// The end of the run writes DAILYTOT.TMP, OWNERMAS and TMPLAYER whole. The three season
// files must agree with each other, so all three are written out completely before any of
// them is put in place: a failure while writing leaves all three as they were.
#pragma once

#include <string>
#include <string_view>

#include "menu/session.h"
#include "stats/scoring.h"

namespace league {

// One entry of the run: a player record, so that a player reader loads it unchanged, whose
// seven numbers are the entry's own, its points in totalPoints.
using StatsEntry = PlayerRecord;

// The player's four naming fields with the seven numbers of the entry taken for him.
StatsEntry statsEntryOf(const PlayerRecord& player, const PlayerRecord& entry);
// Two lines: the four fields that name the player, then the seven numbers.
std::string statsEntryLines(const StatsEntry& entry);

// One owner's result of the run.
struct OwnerDailyTotal {
  float teamNumber = 0;
  std::string ownerName;
  std::string teamName;
  float dailyPoints = 0;
};

std::string ownerDailyTotalLine(const OwnerDailyTotal& total);
inline constexpr std::string_view kDailyTotalTerminatorLine = "0,\"\",\"\",0\r\n";

// The whole DAILYTOT.TMP: the date, one line for each of owner slots 1 to ownerCount with
// its DailyOwnerPoints slot, then the terminator.
std::string dailyTotalsFileBytes(std::string_view gameDate, const OwnerTable& owners,
                                 const DailyOwnerPoints& dailyOwnerPoints, int ownerCount);

// A finished entry as the journal keeps it for an unfinished run: where it was taken and what
// it left behind, so that the run can go on from it exactly: the player's slot, the owner's
// slot (0 for none), the owner's seasonPoints and DailyOwnerPoints after the entry, then the
// player record after it and the entry itself, every number bit for bit (entries kept in the
// record text format by earlier runs still read).
struct RunEntry {
  int playerSlot = 0;
  int ownerSlot = 0;
  float ownerSeasonPoints = 0;
  float ownerDailyPoints = 0;
  PlayerRecord player;
  StatsEntry entry;
};
std::string runEntryBytes(const RunEntry& e);
RunEntry readRunEntry(std::string bytes);
// Keeps the finished entry of player slot playerSlot, with the player and the owner's points
// as it left them, in the journal's record of the run; nothing without a journal.
void keepRunEntry(Session& s, int playerSlot, const PlayerRecord& player, const StatsEntry& entry);

// Empties TMSTATS.TMP (creating it if need be) and leaves it open for the run's entries.
void createStatsFile(Session& s);
// Appends one entry to the open TMSTATS.TMP; it reaches the file at once.
void appendStatsEntry(Session& s, const StatsEntry& entry);
// The end of the run: OWNERMAS and DAILYTOT.TMP opened, "WRITING TO FILES" on a cleared
// screen, then DAILYTOT.TMP, OWNERMAS (owner slots 1 to ownerCount) and TMPLAYER (player
// slots 1 to playerCount, in the order loaded, update split) rewritten from memory, and
// TMSTATS.TMP closed.
void rewriteAtEndOfRun(Session& s, std::string_view gameDate, int ownerCount, int playerCount);

}  // namespace league
