// Which stats days make up the season, worked out from the journal's history.
//
// Every commit leaves a list of the days that stand after it: a commit "stats <date>" adds
// itself as a day; "undo N" brings back the list as it stood before commit N, "restore N" the
// list as it stood after commit N; "new year" empties it; every other commit keeps it. So an
// undone stats day drops out, a restored one comes back, and the season is what the latest
// new year began, unless that new year was itself undone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace league {

// One commit as the season needs it: its number and what made it.
struct HistoryEntry {
  HistoryEntry() = default;
  HistoryEntry(std::int64_t n, std::string w, std::optional<std::int64_t> t = std::nullopt)
      : number(n), what(std::move(w)), time(t) {}

  std::int64_t number = 0;
  std::string what;
  std::optional<std::int64_t> time;  // when it was committed (seconds since 1970)
};

// The date of a commit "stats <date>", or nothing for any other commit.
std::optional<std::string> statsDayDate(std::string_view what);

// The commit numbers of the stats days that stand after the last commit of `history`
// (oldest first in, oldest first out). An undo or restore of a commit the history does not
// hold changes nothing.
std::vector<std::int64_t> seasonDays(const std::vector<HistoryEntry>& history);

// The same for every commit: element i is the list that stands after history[i].
std::vector<std::vector<std::int64_t>> daysAfterEachCommit(
    const std::vector<HistoryEntry>& history);

}  // namespace league
