// Leagues made up for the export tests and the benchmark: owners, a roster, and a season of
// stats days with the files each day left, in the data files' own record format.
#pragma once

#include <string>
#include <vector>

#include "export/commit_account.h"
#include "export/league_snapshot.h"
#include "league/record_format.h"
#include "stats/per_day_files.h"

namespace league::testing {

struct MadeUpSeason {
  std::vector<OwnerRecord> owners;
  std::vector<PlayerRecord> players;
  // dayPoints[d][o]: owner o's points on day d.
  std::vector<std::vector<float>> dayPoints;
  std::vector<std::string> dates;
  // The latest day's entries: for each, the player's index and the entry's points.
  std::vector<std::pair<std::size_t, float>> latestEntries;
};

// When the made-up season's first day was committed; each day after it a day later.
inline constexpr std::int64_t kFirstDayTime = 1775000000;

inline std::string ownersFile(const std::vector<OwnerRecord>& owners) {
  std::string bytes;
  for (const OwnerRecord& o : owners) bytes += ownerRecordLine(o);
  return bytes + std::string(kOwnerTerminatorLine);
}

inline std::string playersFile(const std::vector<PlayerRecord>& players) {
  std::string bytes;
  for (const PlayerRecord& p : players) bytes += playerRecordLines(p, Split::kUpdate);
  return bytes + std::string(kPlayerTerminatorLine);
}

inline std::string dailyTotalsFile(const std::string& date, const std::vector<OwnerRecord>& owners,
                                   const std::vector<float>& points) {
  std::string bytes = RecordLine().text(date).end();
  for (std::size_t i = 0; i < owners.size(); ++i)
    bytes += ownerDailyTotalLine(
        {owners[i].teamNumber, owners[i].ownerName, owners[i].teamName, points[i]});
  return bytes + std::string(kDailyTotalTerminatorLine);
}

// `owners` owners with `players` players dealt out in turn, and `days` days of points that a
// small generator makes up (the same every time).
inline MadeUpSeason madeUpSeason(int owners, int players, int days) {
  static const char* const kFirst[] = {"ANN",  "BOB", "CARLA", "DEV", "EVE",
                                       "FINN", "GIA", "HAL",   "IDA", "JON"};
  static const char* const kTeams[] = {"ATLANTA",     "BOSTON", "CHICAGO",  "DETROIT", "HOUSTON",
                                       "KANSAS CITY", "MIAMI",  "NEW YORK", "OAKLAND", "SEATTLE"};
  MadeUpSeason s;
  unsigned state = 12345;
  auto next = [&](unsigned range) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % range;
  };
  for (int t = 1; t <= owners; ++t) {
    OwnerRecord o;
    o.teamNumber = static_cast<float>(t);
    o.ownerName = std::string(kFirst[(t - 1) % 10]) + " OWNER " + std::to_string(t);
    o.telephone = "555-01" + std::to_string(10 + t);
    o.teamName = t % 3 == 0 ? "SLUGGERS, NO. " + std::to_string(t) : "TEAM " + std::to_string(t);
    s.owners.push_back(o);
  }
  for (int i = 1; i <= players && owners > 0; ++i) {
    PlayerRecord p;
    p.ownerNumber = static_cast<float>((i - 1) % owners + 1);
    bool staff = i % 8 == 0;
    p.positionCode = staff ? "P" : (i % 11 == 0 ? "I" : "R");
    p.playerName = staff ? "PITCHING STAFF" : "PLAYER " + std::to_string(i);
    p.mlbTeam = kTeams[i % 10];
    s.players.push_back(p);
  }
  std::vector<float> season(static_cast<std::size_t>(owners), 0);
  for (int d = 1; d <= days; ++d) {
    std::vector<float> points;
    for (int o = 0; o < owners; ++o) {
      float p = static_cast<float>(next(60)) - 8;
      points.push_back(p);
      season[static_cast<std::size_t>(o)] += p;
    }
    s.dayPoints.push_back(points);
    s.dates.push_back("DAY " + std::to_string(d) + " OF THE SEASON");
  }
  for (int o = 0; o < owners; ++o)
    s.owners[static_cast<std::size_t>(o)].seasonPoints = season[static_cast<std::size_t>(o)];
  if (days > 0)
    for (std::size_t i = 0; i < s.players.size(); ++i)
      if (next(3) != 0) s.latestEntries.push_back({i, static_cast<float>(next(50)) - 6});
  for (PlayerRecord& p : s.players) {
    p.runs = static_cast<float>(next(90));
    p.hits = static_cast<float>(next(180));
    p.rbi = static_cast<float>(next(100));
    p.homeRuns = static_cast<float>(next(40));
    p.walks = p.positionCode == "P" ? static_cast<float>(next(300)) : 0;
    p.atBatsOrStrikeouts = static_cast<float>(next(600));
    p.totalPoints = static_cast<float>(next(900));
  }
  return s;
}

// The roster moves of such a season, newest first, as the accounts of its commits give them:
// the draft in two player entries before the first day, then, in midseason, an entry given to
// its owner by another and an entry's code changed to I.
inline std::vector<RosterMove> rosterLogOf(const MadeUpSeason& s) {
  std::vector<RosterMove> log;
  if (s.players.size() < 12 || s.owners.size() < 2) return log;
  auto filesOf = [](std::vector<PlayerRecord> roster) {
    return FolderState{{"TMPLAYER", playersFile(roster)}};
  };
  std::vector<PlayerRecord> drafted;
  for (const PlayerRecord& p : s.players) {
    PlayerRecord fresh = p;
    fresh.runs = fresh.hits = fresh.rbi = fresh.homeRuns = fresh.walks = 0;
    fresh.atBatsOrStrikeouts = fresh.totalPoints = 0;
    drafted.push_back(fresh);
  }
  std::vector<PlayerRecord> firstPart(drafted.begin(), drafted.end() - 2);
  std::vector<PlayerRecord> now = s.players;
  std::vector<PlayerRecord> beforeMove = now;
  beforeMove[4].ownerNumber = beforeMove[4].ownerNumber == 1 ? 2 : 1;
  std::vector<PlayerRecord> beforeCode = now;
  beforeCode[10].positionCode = "R";
  struct Commit {
    std::int64_t number, time;
    std::string what;
    FolderState before, after;
  };
  const std::int64_t day = 86400;
  const std::vector<Commit> commits = {
      {1, kFirstDayTime - 2 * day, "player entry", {}, filesOf(firstPart)},
      {2, kFirstDayTime - day, "player entry", filesOf(firstPart), filesOf(drafted)},
      {50, kFirstDayTime + 40 * day + 3600, "player update", filesOf(beforeMove), filesOf(now)},
      {90, kFirstDayTime + 80 * day + 7200, "player update", filesOf(beforeCode), filesOf(now)},
  };
  for (auto c = commits.rbegin(); c != commits.rend(); ++c)
    for (const AccountLine& line : commitAccount(c->what, c->before, c->after))
      if (line.rosterMove) log.push_back({c->number, c->time, line.text});
  return log;
}

// The snapshot such a season leaves: the latest files, and each day with the owners' file
// as it stood after that day.
inline LeagueSnapshot snapshotOf(const MadeUpSeason& s) {
  LeagueSnapshot snap;
  snap.commit = static_cast<std::int64_t>(s.dayPoints.size()) + 3;
  snap.owners = ownersFile(s.owners);
  snap.players = playersFile(s.players);
  std::vector<OwnerRecord> running = s.owners;
  for (OwnerRecord& o : running) o.seasonPoints = 0;
  for (std::size_t d = 0; d < s.dayPoints.size(); ++d) {
    for (std::size_t o = 0; o < running.size(); ++o) running[o].seasonPoints += s.dayPoints[d][o];
    DaySnapshot day;
    day.commit = static_cast<std::int64_t>(d) + 3;
    day.date = s.dates[d];
    day.dailyTotals = dailyTotalsFile(s.dates[d], running, s.dayPoints[d]);
    day.owners = ownersFile(running);
    day.time = kFirstDayTime + static_cast<std::int64_t>(d) * 86400;
    snap.days.push_back(std::move(day));
  }
  std::string entries;
  for (const auto& [i, points] : s.latestEntries) {
    const PlayerRecord& p = s.players[i];
    StatsEntry e{p.ownerNumber, p.positionCode, p.playerName, p.mlbTeam, 1, 2, 1, 0, 0, 4, points};
    entries += statsEntryLines(e);
  }
  if (!s.dayPoints.empty()) snap.latestStats = entries;
  snap.rosterLog = rosterLogOf(s);
  return snap;
}

}  // namespace league::testing
