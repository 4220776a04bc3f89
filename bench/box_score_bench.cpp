// A real day of box scores (Retrosheet's 14 May 2025: 17 games, all 30 clubs, 509 lines) read
// and imported against a roster of 200, and a finished day fetched again from the cache by the
// fetch command as a user runs it (the schedule and Stats API box score of 2024-07-01).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <set>
#include <sstream>

#include "app/commands/command.h"
#include "app/commands/exit_status.h"
#include "boxscores/box_lines.h"
#include "boxscores/http_client.h"
#include "boxscores/stats_service.h"
#include "league/club_list.h"
#include "menu/master_files.h"
#include "stats/stats_import.h"
#include "support/box_score_data.h"
#include "support/temp_dir.h"

namespace league {
namespace {

using testing::boxScoreData;

// The 30 clubs' staffs and the first 170 batters of the day, by the names the lines give.
LoadedLeague rosterOf(const BoxFile& day) {
  LoadedLeague league;
  league.clubs = todaysClubs();
  league.owners[1] = OwnerRecord{1, "ABLE", "555", "ACES", 0};
  league.ownerCount = 1;
  std::set<std::string> staffs;
  for (const BoxLine& l : day.lines) {
    const std::string team = todaysClubs()[*todaysClubs().find(l.club)].text;
    if (staffs.insert(team).second)
      league.players[++league.playerCount] = PlayerRecord{1, "P", "PITCHING STAFF", team};
  }
  std::set<std::string> batters;  // a player of a double-header has two games' lines
  for (const BoxLine& l : day.lines)
    if (l.batting && league.playerCount < 200 && batters.insert(l.club + l.playerId).second)
      league.players[++league.playerCount] =
          PlayerRecord{1, "R", l.name, todaysClubs()[*todaysClubs().find(l.club)].text};
  return league;
}

void BM_ReadAndImportARealDayOfBoxScores(benchmark::State& state) {
  const std::string ebx = boxScoreData("retrosheet/2025-05-14.EBX");
  const std::string ros = boxScoreData("retrosheet/rosters-2025.ROS");
  const LoadedLeague league =
      rosterOf(readRetrosheetBoxScore(ebx, readRetrosheetRoster(ros), std::nullopt));
  for (auto _ : state) {
    std::vector<DayFile> files{
        DayFile{"d", readRetrosheetBoxScore(ebx, readRetrosheetRoster(ros), std::nullopt)}};
    ImportedDay day = importBoxDay(league, files, "MAY 14");
    benchmark::DoNotOptimize(day);
  }
}
BENCHMARK(BM_ReadAndImportARealDayOfBoxScores)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void BM_FetchAFinishedDayFromTheCache(benchmark::State& state) {
  TempDir folder, cache;
  OwnerTable o;
  o[1] = OwnerRecord{1, "ABLE", "555", "ACES", 0};
  PlayerTable p;
  p[1] = PlayerRecord{1, "P", "PITCHING STAFF", "HOUSTON ASTROS"};
  p[2] = PlayerRecord{1, "R", "BREGMAN", "HOUSTON ASTROS"};
  folder.write("OWNERMAS", ownerFileBytes(o, 1));
  folder.write("TMPLAYER", playerFileBytes(p, 2, Split::kEntry));
  // A service no one answers at: everything comes from the cache.
  const std::string base = "http://127.0.0.1:9";
  setenv("LEAGUE_STATS_URL", base.c_str(), 1);
  setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
  std::unique_ptr<HttpClient> http = curlHttpClient(1000, kMaxBoxScoreBytes);
  FetchSettings settings;
  settings.baseUrl = base;
  settings.cacheFolder = defaultCacheFolder();
  StatsService service(*http, settings);
  service.keep(service.scheduleUrl("2024-07-01"),
               boxScoreData("statsapi/schedule-2024-07-01.json"));
  for (long long game : {744914LL, 744840LL, 746535LL})
    service.keep(service.boxScoreUrl(game), boxScoreData("statsapi/boxscore-744914.json"));
  for (auto _ : state) {
    std::ostringstream out, err;
    CommandContext context{folder.path(), {"2024-07-01", "--dry-run"}, out, err};
    if (kFetchCommand.run(context) != kExitSuccess) state.SkipWithError(err.str().c_str());
  }
}
BENCHMARK(BM_FetchAFinishedDayFromTheCache)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace league
