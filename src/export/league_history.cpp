#include "export/league_history.h"

#include "league/channels.h"
#include "league/record_format.h"

namespace league {
namespace {

std::optional<std::string> fileOf(const FolderState& files, const char* name) {
  auto it = files.find(name);
  return it == files.end() ? std::nullopt : it->second;
}

}  // namespace

std::vector<StandingDay> standingDays(const std::vector<HistoryEntry>& history) {
  std::map<std::int64_t, const HistoryEntry*> byNumber;
  for (const HistoryEntry& h : history) byNumber[h.number] = &h;
  std::vector<StandingDay> days;
  for (std::int64_t commit : seasonDays(history)) {
    StandingDay day;
    day.number = static_cast<int>(days.size()) + 1;
    day.commit = commit;
    day.date = statsDayDate(byNumber.at(commit)->what).value_or("");
    days.push_back(std::move(day));
  }
  return days;
}

LeagueSnapshot snapshotOfHistory(LeagueHistory& journal) {
  std::vector<HistoryEntry> history = journal.history();
  LeagueSnapshot snapshot;
  if (history.empty()) return snapshot;
  snapshot.commit = history.back().number;
  FolderState latest = journal.stateAfter(history.back().number);
  snapshot.owners = fileOf(latest, kOwnerMaster.name);
  snapshot.players = fileOf(latest, kPlayerMaster.name);
  for (const StandingDay& d : standingDays(history)) {
    FolderState after = d.commit == history.back().number ? latest : journal.stateAfter(d.commit);
    snapshot.days.push_back(
        {d.commit, d.date, fileOf(after, kDailyTotalsFile.name), fileOf(after, kOwnerMaster.name)});
  }
  return snapshot;
}

LeagueSnapshot snapshotOfFiles(const FolderState& files) {
  LeagueSnapshot snapshot;
  snapshot.owners = fileOf(files, kOwnerMaster.name);
  snapshot.players = fileOf(files, kPlayerMaster.name);
  if (auto totals = fileOf(files, kDailyTotalsFile.name)) {
    RecordReader in(*totals);
    std::string date = in.readText();
    snapshot.days.push_back({std::nullopt, date, totals, snapshot.owners});
  }
  return snapshot;
}

std::optional<StandingDay> dayToReprint(const std::vector<StandingDay>& days,
                                        const std::optional<std::string>& date) {
  for (auto it = days.rbegin(); it != days.rend(); ++it)
    if (!date || it->date == *date) return *it;
  return std::nullopt;
}

}  // namespace league
