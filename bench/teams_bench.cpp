// `league teams --today` on a full roster of 200 entries, every one of a club today's list
// writes otherwise, as a user runs it: the league read, the list and the renamed roster
// committed, the files put in place. Each iteration goes back and forth between today's list
// and the 1990 list, so that every one renames all 200 entries.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/commands/command.h"
#include "app/commands/exit_status.h"
#include "menu/master_files.h"
#include "league/record_format.h"

namespace league {
namespace {

void BM_TeamsTodayOn200Entries(benchmark::State& state) {
  char name[] = "/tmp/league-teams-bench.XXXXXX";
  const std::string folder = mkdtemp(name);
  const char* renamed[] = {"CALIFORNIA ANGELS", "CLEVELAND INDIANS", "MONTREAL EXPOS",
                           "OAKLAND A'S", "PITTSBURG PIRATES"};
  PlayerTable players;
  for (int slot = 1; slot <= kMaxPlayers; ++slot)
    players[slot] = PlayerRecord{float(slot % kMaxOwners + 1), "R",
                                 "PLAYER NUMBER " + std::to_string(slot), renamed[slot % 5]};
  std::ofstream(folder + "/OWNERMAS", std::ios::binary)
      << "1,\"OWNER\",\"555\",\"TEAM\",0\r\n" << kOwnerTerminatorLine;
  std::ofstream(folder + "/TMPLAYER", std::ios::binary)
      << playerFileBytes(players, kMaxPlayers, Split::kEntry);
  std::ostringstream out, err;
  CommandContext first{folder, {"--1990"}, out, err};
  kTeamsCommand.run(first);  // the folder's first commit: the league as found
  bool today = true;
  for (auto _ : state) {
    out.str("");
    CommandContext context{folder, {today ? "--today" : "--1990"}, out, err};
    if (kTeamsCommand.run(context) != kExitSuccess) state.SkipWithError(err.str().c_str());
    today = !today;
  }
  std::system(("rm -rf " + folder).c_str());
}
BENCHMARK(BM_TeamsTodayOn200Entries)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace league
