#include "export/season_days.h"

#include <charconv>
#include <unordered_map>

namespace league {
namespace {

constexpr std::string_view kStats = "stats";
constexpr std::string_view kUndo = "undo ";
constexpr std::string_view kRestore = "restore ";
constexpr std::string_view kNewYear = "new year";

// The commit number after `prefix`, when the rest of the text is a number and nothing else.
std::optional<std::int64_t> numberAfter(std::string_view what, std::string_view prefix) {
  if (!what.starts_with(prefix)) return std::nullopt;
  std::string_view digits = what.substr(prefix.size());
  std::int64_t n = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
    return std::nullopt;
  return n;
}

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
    if (statsDayDate(commit.what)) {
      current = lists.push(current, commit.number);
    } else if (commit.what == kNewYear) {
      current = -1;
    } else if (auto n = numberAfter(commit.what, kUndo)) {
      if (auto it = around.find(*n); it != around.end()) current = it->second.first;
    } else if (auto n = numberAfter(commit.what, kRestore)) {
      if (auto it = around.find(*n); it != around.end()) current = it->second.second;
    }
    around[commit.number] = {before, current};
    after[i] = current;
  }
  return after;
}

}  // namespace

std::optional<std::string> statsDayDate(std::string_view what) {
  if (what == kStats) return std::string();
  if (what.starts_with(kStats) && what.size() > kStats.size() && what[kStats.size()] == ' ')
    return std::string(what.substr(kStats.size() + 1));
  return std::nullopt;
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
