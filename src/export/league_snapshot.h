// What the exports are made from: the league's files at one moment and, for every stats day
// of the season, the files as that day's commit left them. A file that did not exist is
// nothing. The exports are pure functions of a snapshot; reading it from the journal is the
// command's business.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "league/data_files.h"
#include "league/records.h"

namespace league {

struct DaySnapshot {
  std::optional<std::int64_t> commit;  // the "stats <date>" commit, when read from the journal
  std::string date;                    // the date it was entered under
  FileBytes dailyTotals;         // DAILYTOT.TMP after the day
  FileBytes owners;              // OWNERMAS after the day
};

struct LeagueSnapshot {
  std::optional<std::int64_t> commit;  // the journal commit the files are from
  FileBytes owners;              // OWNERMAS
  FileBytes players;             // TMPLAYER
  std::vector<DaySnapshot> days;       // the season's stats days, oldest first
};

// The league as the exports show it, read from a snapshot.
struct OwnerDayPoints {
  float teamNumber = 0;
  std::optional<float> points;        // the owner's points that day, if DAILYTOT.TMP lists it
  std::optional<float> seasonPoints;  // after the day, if OWNERMAS lists the owner
};

struct SeasonDay {
  int number = 0;  // 1 for the season's first stats day
  std::optional<std::int64_t> commit;
  std::string date;
  std::vector<OwnerDayPoints> owners;  // the current owners, in team-number order

  const OwnerDayPoints* owner(float teamNumber) const;
};

struct Standing {
  int rank = 0;
  OwnerRecord owner;
  std::optional<float> latestDayPoints;
};

struct LeagueView {
  std::optional<std::int64_t> commit;
  std::vector<OwnerRecord> owners;    // as OWNERMAS holds them (team-number order)
  std::vector<PlayerRecord> players;  // in owner-number order, TMPLAYER's order within an owner
  std::vector<SeasonDay> days;
  std::vector<Standing> standings;  // highest season points first, ties in team-number order

  const OwnerRecord* owner(float teamNumber) const;
};

// Reads the snapshot's files as the standard loads do; a missing master file is a league
// with no records. A damaged file raises its error number (62 for a file that ends early).
LeagueView viewOf(const LeagueSnapshot& snapshot);

// Ranks with ties: owners with equal season points share a rank, and the next rank counts
// every owner above it (1, 2, 2, 4). The order is highest points first, then team number.
std::vector<Standing> rankOwners(const std::vector<OwnerRecord>& owners,
                                 const std::optional<SeasonDay>& latestDay);

}  // namespace league
