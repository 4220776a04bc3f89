/*
 * Turns a snapshot's raw file bytes into the records, per-day points and standings that the
 * exports show. viewOf drives the work: it decodes the master files, lines each stats day's
 * figures up with the current owners, then ranks those owners by their present season points. No
 * state is kept between calls. The days must come oldest first, because their numbers, the latest
 * day's points and the earlier ranks all go by position in the list.
 */
#include "export/league_snapshot.h"

#include <algorithm>
#include <map>

#include "league/club_file.h"
#include "league/record_format.h"

namespace league {
namespace {

std::vector<OwnerRecord> readOwners(const FileBytes& bytes) {
  std::vector<OwnerRecord> owners;
  if (!bytes) return owners;
  RecordReader in(*bytes);
  // A team number of 0 ends the list; a file with kMaxOwners records needs no such terminator, as
  // the loop stops first.
  for (int slot = 1; slot <= kMaxOwners; ++slot) {
    OwnerRecord owner = readOwnerRecord(in);
    if (owner.teamNumber == 0) break;
    owners.push_back(std::move(owner));
  }
  return owners;
}

std::vector<PlayerRecord> readPlayers(const FileBytes& bytes) {
  std::vector<PlayerRecord> players;
  if (!bytes) return players;
  RecordReader in(*bytes);
  for (int slot = 1; slot <= kMaxPlayers; ++slot) {
    PlayerRecord player = readPlayerRecord(in);
    if (player.ownerNumber == 0) break;
    players.push_back(std::move(player));
  }
  return players;
}

// DAILYTOT.TMP as the daily report reads it: the date, then each owner's points of the day.
std::map<float, float> readDailyPoints(const FileBytes& bytes) {
  std::map<float, float> points;
  if (!bytes) return points;
  RecordReader in(*bytes);
  in.readText();
  for (int slot = 1; slot <= kMaxOwners; ++slot) {
    float team = in.readNumber();
    in.readText();
    in.readText();
    float dayPoints = in.readNumber();
    // Tested only after all four fields are read, so the terminator has to be a complete entry
    // too.
    if (team == 0) break;
    // emplace keeps the first entry when a team is listed twice.
    points.emplace(team, dayPoints);
  }
  return points;
}

// TMSTATS.TMP: entries up to the end of the file; one cut short at the end is left out.
std::vector<PlayerRecord> readEntries(const FileBytes& bytes) {
  std::vector<PlayerRecord> entries;
  if (!bytes) return entries;
  RecordReader in(*bytes);
  try {
    for (;;) {
      PlayerRecord e = readPlayerRecord(in);
      // A terminator (the daily report appends one before it reads) ends the entries.
      if (e.ownerNumber == 0) break;
      // Reached only once a whole record has been read, so an entry that ends early never leaves a
      // half-filled record here.
      entries.push_back(std::move(e));
    }
  } catch (const LeagueError& e) {
    if (e.number != kErrPastEndOfFile) throw;
  }
  return entries;
}

}  // namespace

// Owners without season points for the day are left out of the map rather than ranked last.
std::map<float, int> ranksAfter(const SeasonDay& day) {
  std::vector<std::pair<float, float>> points;  // season points, team
  for (const OwnerDayPoints& o : day.owners)
    if (o.seasonPoints) points.push_back({*o.seasonPoints, o.teamNumber});
  std::stable_sort(points.begin(), points.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second < b.second;
  });
  std::map<float, int> ranks;
  int rank = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // Points of 50, 40, 40, 30 give 1, 2, 2, 4: index 2 equals its neighbour and keeps rank 2,
    // index 3 differs and takes 3 + 1.
    if (i == 0 || points[i].first != points[i - 1].first) rank = static_cast<int>(i) + 1;
    ranks[points[i].second] = rank;
  }
  return ranks;
}

// The pointer leads into owners, so it lasts only while that vector is unchanged; null means the
// team is not listed.
const OwnerDayPoints* SeasonDay::owner(float teamNumber) const {
  for (const OwnerDayPoints& o : owners)
    if (o.teamNumber == teamNumber) return &o;
  return nullptr;
}

const OwnerRecord* LeagueView::owner(float teamNumber) const {
  for (const OwnerRecord& o : owners)
    if (o.teamNumber == teamNumber) return &o;
  return nullptr;
}

std::vector<Standing> rankOwners(const std::vector<OwnerRecord>& owners,
                                 const std::optional<SeasonDay>& latestDay) {
  std::vector<Standing> standings;
  for (const OwnerRecord& o : owners) {
    Standing s;
    s.owner = o;
    if (latestDay)
      if (const OwnerDayPoints* d = latestDay->owner(o.teamNumber)) s.latestDayPoints = d->points;
    standings.push_back(std::move(s));
  }
  std::stable_sort(standings.begin(), standings.end(), [](const Standing& a, const Standing& b) {
    if (a.owner.seasonPoints != b.owner.seasonPoints)
      return a.owner.seasonPoints > b.owner.seasonPoints;
    return a.owner.teamNumber < b.owner.teamNumber;
  });
  for (std::size_t i = 0; i < standings.size(); ++i) {
    // Comparing with the neighbour alone is enough because the sort has put equal points side by
    // side.
    bool tied = i > 0 && standings[i].owner.seasonPoints == standings[i - 1].owner.seasonPoints;
    standings[i].rank = tied ? standings[i - 1].rank : static_cast<int>(i) + 1;
  }
  return standings;
}

// The result can be a reference to the argument itself, so the caller must keep that string alive
// while using it.
const std::string& LeagueView::clubText(const std::string& team) const {
  // A league of the built-in 1990 list shows its files' texts exactly as they always were.
  if (clubs.kind() == ClubList::Kind::kBuiltIn1990 || clubs.findText(team)) return team;
  if (const std::optional<std::size_t> club = clubs.find(team)) return clubs[*club].text;
  return team;
}

LeagueView viewOf(const LeagueSnapshot& snapshot) {
  LeagueView view;
  view.commit = snapshot.commit;
  view.clubs = snapshot.clubs ? clubListOf(readClubFile(*snapshot.clubs)) : builtIn1990Clubs();
  view.owners = readOwners(snapshot.owners);
  std::vector<PlayerRecord> players = readPlayers(snapshot.players);
  std::stable_sort(
      players.begin(), players.end(),
      [](const PlayerRecord& a, const PlayerRecord& b) { return a.ownerNumber < b.ownerNumber; });
  view.players = std::move(players);

  // The owners of the team-number ordered list, whatever order the file had.
  std::vector<float> teams;
  for (const OwnerRecord& o : view.owners) teams.push_back(o.teamNumber);
  std::sort(teams.begin(), teams.end());
  // A repeated team number would give each day two rows for one owner, and ranksAfter would count
  // both and push the ranks below down by one.
  teams.erase(std::unique(teams.begin(), teams.end()), teams.end());

  int number = 0;
  for (const DaySnapshot& d : snapshot.days) {
    SeasonDay day;
    day.number = ++number;
    day.commit = d.commit;
    day.time = d.time;
    day.date = d.date;
    std::map<float, float> points = readDailyPoints(d.dailyTotals);
    std::map<float, float> season;
    for (const OwnerRecord& o : readOwners(d.owners)) season.emplace(o.teamNumber, o.seasonPoints);
    // Built from the current owners, so every day has the same rows: a team the day's files lack
    // gets empty values, and one no longer in the league is dropped.
    for (float team : teams) {
      OwnerDayPoints o;
      o.teamNumber = team;
      if (auto it = points.find(team); it != points.end()) o.points = it->second;
      if (auto it = season.find(team); it != season.end()) o.seasonPoints = it->second;
      day.owners.push_back(o);
    }
    view.days.push_back(std::move(day));
  }
  std::optional<SeasonDay> latest;
  if (!view.days.empty()) latest = view.days.back();
  view.standings = rankOwners(view.owners, latest);
  // The guard also keeps the unsigned size() - 2 from wrapping round.
  if (view.days.size() >= 2) {
    std::map<float, int> before = ranksAfter(view.days[view.days.size() - 2]);
    for (Standing& s : view.standings)
      if (auto it = before.find(s.owner.teamNumber); it != before.end()) s.rankBefore = it->second;
  }
  // Without a stats day, any entries the snapshot holds are ignored.
  if (!view.days.empty()) view.latestEntries = readEntries(snapshot.latestStats);
  view.rosterLog = snapshot.rosterLog;
  return view;
}

}  // namespace league
