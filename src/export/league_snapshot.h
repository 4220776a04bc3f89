// What the exports are made from: the league's files at one moment and, for every stats day
// of the season, the files as that day's commit left them. A file that did not exist is
// nothing. The exports are pure functions of a snapshot; reading it from the journal is the
// command's business.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "league/club_list.h"
#include "league/data_files.h"
#include "league/records.h"

namespace league {

// One roster move: a line of its commit's account (see commit_account.h).
struct RosterMove {
  std::int64_t commit = 0;
  std::optional<std::int64_t> time;
  std::string text;
  bool operator==(const RosterMove&) const = default;
};

struct DaySnapshot {
  DaySnapshot() = default;
  DaySnapshot(std::optional<std::int64_t> c, std::string d, FileBytes totals, FileBytes o,
              std::optional<std::int64_t> t = std::nullopt)
      : commit(c),
        date(std::move(d)),
        dailyTotals(std::move(totals)),
        owners(std::move(o)),
        time(t) {}

  std::optional<std::int64_t> commit;  // the "stats <date>" commit, when read from the journal
  std::string date;                    // the date it was entered under
  FileBytes dailyTotals;               // DAILYTOT.TMP after the day
  FileBytes owners;                    // OWNERMAS after the day
  std::optional<std::int64_t> time;    // when it was committed (seconds since 1970)
};

struct LeagueSnapshot {
  std::optional<std::int64_t> commit;  // the journal commit the files are from
  FileBytes owners;                    // OWNERMAS
  FileBytes players;                   // TMPLAYER
  FileBytes clubs;                     // CLUBLIST: nothing for the built-in list of 1990
  std::vector<DaySnapshot> days;       // the season's stats days, oldest first
  FileBytes latestStats;               // TMSTATS.TMP as the latest stats day left it
  std::vector<RosterMove> rosterLog;   // every roster move of the season, newest first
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
  std::optional<std::int64_t> time;
  std::string date;
  std::vector<OwnerDayPoints> owners;  // the current owners, in team-number order

  const OwnerDayPoints* owner(float teamNumber) const;
};

struct Standing {
  int rank = 0;
  OwnerRecord owner;
  std::optional<float> latestDayPoints;
  // The owner's rank after the day before the latest one, when he was ranked then.
  std::optional<int> rankBefore;
};

struct LeagueView {
  std::optional<std::int64_t> commit;
  std::vector<OwnerRecord> owners;    // as OWNERMAS holds them (team-number order)
  std::vector<PlayerRecord> players;  // in owner-number order, TMPLAYER's order within an owner
  std::vector<SeasonDay> days;
  std::vector<Standing> standings;  // highest season points first, ties in team-number order
  ClubList clubs;                   // the league's club list
  // The latest day's entries in TMSTATS.TMP's order, each laid out as a player record whose
  // numbers are the day's own (totalPoints: the entry's points of the day).
  std::vector<PlayerRecord> latestEntries;
  std::vector<RosterMove> rosterLog;  // newest first

  const OwnerRecord* owner(float teamNumber) const;
  // A roster entry's team as the league's list writes it: the text of the club it names, or
  // the entry's own text when it names none (and always in a league of the 1990 list).
  const std::string& clubText(const std::string& team) const;
};

// Reads the snapshot's files as the standard loads do; a missing master file is a league
// with no records, a missing club list the built-in list of 1990. A damaged file raises its
// error number (62 for a file that ends early, 141 for a club list that is no list).
LeagueView viewOf(const LeagueSnapshot& snapshot);

// Ranks with ties: owners with equal season points share a rank, and the next rank counts
// every owner above it (1, 2, 2, 4). The order is highest points first, then team number.
std::vector<Standing> rankOwners(const std::vector<OwnerRecord>& owners,
                                 const std::optional<SeasonDay>& latestDay);

// The ranks the same rule gives after one day: by team number, for every owner whose season
// points the day lists.
std::map<float, int> ranksAfter(const SeasonDay& day);

}  // namespace league
