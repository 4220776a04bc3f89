/*
 * Builds the snapshot behind the exports, either from the league's commits or from a bare folder
 * of files. With a history, the standing stats days are listed first, and one pass over the
 * commits then fills in each day's files, the latest files and the roster log. Files travel as
 * optional texts, so an absent one stays absent in the snapshot instead of failing. The same list
 * of standing days serves to find the day a reprint means.
 */
#include "export/league_history.h"

#include <algorithm>

#include "league/data_files.h"
#include "league/journal/commit_name.h"
#include "league/record_format.h"

namespace league {
namespace {

// A name not in the map and a name held without contents both come back as nullopt.
std::optional<std::string> fileOf(const FolderState& files, const char* name) {
  auto it = files.find(name);
  return it == files.end() ? std::nullopt : it->second;
}

}  // namespace

std::vector<StandingDay> standingDays(const std::vector<HistoryEntry>& history) {
  std::map<std::int64_t, const HistoryEntry*> byNumber;
  // The pointers refer into `history`, which must stay unchanged while the map is in use.
  for (const HistoryEntry& h : history) byNumber[h.number] = &h;
  std::vector<StandingDay> days;
  for (std::int64_t commit : seasonDays(history)) {
    StandingDay day;
    day.number = static_cast<int>(days.size()) + 1;
    day.commit = commit;
    // A stats commit whose text yields no date still counts as a day, with an empty date.
    day.date = statsDayDate(byNumber.at(commit)->what).value_or("");
    days.push_back(std::move(day));
  }
  return days;
}

void LeagueHistory::eachCommit(
    const std::function<void(const HistoryEntry&, const FolderState&, const FolderState&)>& visit) {
  // The first commit is compared with an empty folder. Each state is read once and then moved into
  // `before`: three commits give (empty, S1), (S1, S2), (S2, S3).
  FolderState before;
  for (const HistoryEntry& h : history()) {
    FolderState after = stateAfter(h.number);
    visit(h, before, after);
    before = std::move(after);
  }
}

LeagueSnapshot snapshotOfHistory(LeagueHistory& journal) {
  std::vector<HistoryEntry> history = journal.history();
  LeagueSnapshot snapshot;
  // Must come before back(), which is undefined on an empty vector.
  if (history.empty()) return snapshot;
  const std::int64_t latest = history.back().number;
  snapshot.commit = latest;
  std::map<std::int64_t, const HistoryEntry*> byNumber;
  // The last new year found wins. Without one it stays 0, and the log reaches back to the first
  // commit.
  std::int64_t seasonStart = 0;
  for (const HistoryEntry& h : history) {
    byNumber[h.number] = &h;
    if (CommitName::read(h.what).kind() == CommitKind::kNewYear) seasonStart = h.number;
  }
  // Maps a stats commit to its place in snapshot.days. The days are laid out in season order with
  // empty file slots, which the pass below fills.
  std::map<std::int64_t, std::size_t> dayAt;
  for (const StandingDay& d : standingDays(history)) {
    dayAt[d.commit] = snapshot.days.size();
    snapshot.days.push_back({d.commit, d.date, {}, {}, byNumber.at(d.commit)->time});
  }
  std::vector<RosterMove> moves;
  // The history above fixes the commits read: any a program beside this adds later is passed.
  journal.eachCommit(
      [&](const HistoryEntry& h, const FolderState& before, const FolderState& after) {
        if (h.number > latest) return;
        if (auto it = dayAt.find(h.number); it != dayAt.end()) {
          DaySnapshot& day = snapshot.days[it->second];
          day.dailyTotals = fileOf(after, kDailyTotalsFile.name);
          day.owners = fileOf(after, kOwnerMaster.name);
          // Only the season's last day supplies the stats file.
          if (it->second + 1 == snapshot.days.size())
            snapshot.latestStats = fileOf(after, kStatsFile.name);
        }
        if (h.number == latest) {
          snapshot.owners = fileOf(after, kOwnerMaster.name);
          snapshot.players = fileOf(after, kPlayerMaster.name);
          snapshot.clubs = fileOf(after, kClubFile.name);
        }
        // The comparison is strict, so the new year's own changes stay out: with a new year at
        // commit 40, the log starts at 41. Stats commits are passed over too.
        if (h.number > seasonStart && CommitName::read(h.what).kind() != CommitKind::kStats)
          for (AccountLine& line : commitAccount(h.what, before, after))
            if (line.rosterMove) moves.push_back({h.number, h.time, std::move(line.text)});
      });
  // Newest commit first; a commit's own moves keep their order.
  std::stable_sort(moves.begin(), moves.end(),
                   [](const RosterMove& a, const RosterMove& b) { return a.commit > b.commit; });
  snapshot.rosterLog = std::move(moves);
  return snapshot;
}

LeagueSnapshot snapshotOfFiles(const FolderState& files) {
  LeagueSnapshot snapshot;
  snapshot.owners = fileOf(files, kOwnerMaster.name);
  snapshot.players = fileOf(files, kPlayerMaster.name);
  snapshot.clubs = fileOf(files, kClubFile.name);
  // The day's date is the first text of the totals file. There is no commit or time to give it,
  // and its owners are the folder's current ones.
  if (auto totals = fileOf(files, kDailyTotalsFile.name)) {
    RecordReader in(*totals);
    std::string date = in.readText();
    snapshot.days.push_back({std::nullopt, date, totals, snapshot.owners, std::nullopt});
    snapshot.latestStats = fileOf(files, kStatsFile.name);
  }
  return snapshot;
}

std::optional<StandingDay> dayToReprint(const std::vector<StandingDay>& days,
                                        const std::optional<std::string>& date) {
  // Searched from the newest day back, so of two days entered under one date the later is
  // returned, and without a date the very last.
  for (auto it = days.rbegin(); it != days.rend(); ++it)
    if (!date || it->date == *date) return *it;
  return std::nullopt;
}

}  // namespace league
