#include "export/league_snapshot.h"

#include <algorithm>
#include <map>

#include "league/record_format.h"

namespace league {
namespace {

std::vector<OwnerRecord> readOwners(const FileBytes& bytes) {
  std::vector<OwnerRecord> owners;
  if (!bytes) return owners;
  RecordReader in(*bytes);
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
    if (team == 0) break;
    points.emplace(team, dayPoints);
  }
  return points;
}

}  // namespace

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
    bool tied = i > 0 && standings[i].owner.seasonPoints == standings[i - 1].owner.seasonPoints;
    standings[i].rank = tied ? standings[i - 1].rank : static_cast<int>(i) + 1;
  }
  return standings;
}

LeagueView viewOf(const LeagueSnapshot& snapshot) {
  LeagueView view;
  view.commit = snapshot.commit;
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
  teams.erase(std::unique(teams.begin(), teams.end()), teams.end());

  int number = 0;
  for (const DaySnapshot& d : snapshot.days) {
    SeasonDay day;
    day.number = ++number;
    day.commit = d.commit;
    day.date = d.date;
    std::map<float, float> points = readDailyPoints(d.dailyTotals);
    std::map<float, float> season;
    for (const OwnerRecord& o : readOwners(d.owners)) season.emplace(o.teamNumber, o.seasonPoints);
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
  return view;
}

}  // namespace league
