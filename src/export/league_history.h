// Reading the snapshot the exports need from the league's history: the files of the latest
// commit and, for every stats day that stands in the season, the files that day's commit left.
//
// LeagueHistory is what the journal offers a reader: its commits, oldest first, and the
// complete files after any commit. Commits are never changed once made, so reading the
// history first and the states of the commits it names afterwards gives one consistent
// picture, however many commits a program running beside the reader adds meanwhile.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "export/commit_account.h"
#include "export/league_snapshot.h"
#include "export/season_days.h"
#include "league/data_files.h"

namespace league {

class LeagueHistory {
 public:
  virtual ~LeagueHistory() = default;
  virtual std::vector<HistoryEntry> history() = 0;
  virtual FolderState stateAfter(std::int64_t commit) = 0;
  // Every commit, oldest first, with the files right before and right after it. This one
  // reads the history and then each commit's state; a journal does it in one pass.
  virtual void eachCommit(const std::function<void(const HistoryEntry&, const FolderState& before,
                                                   const FolderState& after)>& visit);
};

// One stats day that stands in the season, numbered from 1.
struct StandingDay {
  int number = 0;
  std::int64_t commit = 0;
  std::string date;
};

std::vector<StandingDay> standingDays(const std::vector<HistoryEntry>& history);

// The snapshot of the latest commit. A history without commits gives an empty league. The
// roster log holds the roster moves of the commits since the latest new year.
LeagueSnapshot snapshotOfHistory(LeagueHistory& journal);

// The snapshot of a folder's files as they are, for a folder without a history: the latest
// stats day (DAILYTOT.TMP) is the only day it knows.
LeagueSnapshot snapshotOfFiles(const FolderState& files);

// The day a reprint of the daily report means: the latest stats day of the season, or the
// latest one entered under `date`. Nothing when there is no such day.
std::optional<StandingDay> dayToReprint(const std::vector<StandingDay>& days,
                                        const std::optional<std::string>& date);

}  // namespace league
