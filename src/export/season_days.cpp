#include "export/season_days.h"

#include <unordered_map>

#include "league/journal/commit_name.h"

namespace league {
namespace {

// The day lists share their older days: each list is its newest day and a link to the list
// it grew from, so a commit costs one node however long the season is.
struct DayNode {
  std::int64_t commit;
  int previous;  // index of the node before, -1 at the first day
};

class DayLists {
 public:
  // -1 is the empty list.
  int push(int list, std::int64_t commit) {
    nodes_.push_back({commit, list});
    return static_cast<int>(nodes_.size()) - 1;
  }
  std::vector<std::int64_t> days(int list) const {
    std::vector<std::int64_t> out;
    for (int n = list; n >= 0; n = nodes_[static_cast<std::size_t>(n)].previous)
      out.push_back(nodes_[static_cast<std::size_t>(n)].commit);
    return {out.rbegin(), out.rend()};
  }

 private:
  std::vector<DayNode> nodes_;
};

// The list after each commit, as node indexes.
std::vector<int> listsAfterEach(const std::vector<HistoryEntry>& history, DayLists& lists) {
  std::vector<int> after(history.size(), -1);
  // For each commit number: the list before it and the list after it.
  std::unordered_map<std::int64_t, std::pair<int, int>> around;
  int current = -1;
  for (std::size_t i = 0; i < history.size(); ++i) {
    const HistoryEntry& commit = history[i];
    int before = current;
    const CommitName name = CommitName::read(commit.what);
    switch (name.kind()) {
      case CommitKind::kStats:
        current = lists.push(current, commit.number);
        break;
      case CommitKind::kNewYear:
        current = -1;
        break;
      case CommitKind::kUndo:
        if (auto it = around.find(name.target()); it != around.end()) current = it->second.first;
        break;
      case CommitKind::kRestore:
        if (auto it = around.find(name.target()); it != around.end()) current = it->second.second;
        break;
      case CommitKind::kMenuItem:
      case CommitKind::kChangedOutside:
      case CommitKind::kClubList:
        break;
    }
    around[commit.number] = {before, current};
    after[i] = current;
  }
  return after;
}

}  // namespace

std::optional<std::string> statsDayDate(std::string_view what) {
  const CommitName name = CommitName::read(what);
  if (name.kind() != CommitKind::kStats) return std::nullopt;
  return name.date();
}

std::vector<std::int64_t> seasonDays(const std::vector<HistoryEntry>& history) {
  DayLists lists;
  std::vector<int> after = listsAfterEach(history, lists);
  return after.empty() ? std::vector<std::int64_t>{} : lists.days(after.back());
}

std::vector<std::vector<std::int64_t>> daysAfterEachCommit(
    const std::vector<HistoryEntry>& history) {
  DayLists lists;
  std::vector<std::vector<std::int64_t>> out;
  for (int list : listsAfterEach(history, lists)) out.push_back(lists.days(list));
  return out;
}

}  // namespace league
