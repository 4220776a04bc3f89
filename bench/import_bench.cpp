// A day imported from a CSV file: 600 rows for a roster of 200 (175 batters with two rows
// each, a double-header, and 25 pitching staffs of ten pitchers), read, scored and committed
// by the import command as a user runs it, and the reading and scoring alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/commands/command.h"
#include "app/commands/exit_status.h"
#include "boxscores/csv_reader.h"
#include "league/club_list.h"
#include "league/posix_file_store.h"
#include "league/record_format.h"
#include "menu/master_files.h"
#include "stats/stats_import.h"

namespace league {
namespace {

bool isStaff(int slot) {
  return slot % 8 == 1;
}
std::string teamOf(int slot) {
  return "MLB TEAM " + std::to_string(10 + (slot - 1) / 8);
}

struct ImportDay {
  ImportDay() {
    char name[] = "/tmp/league-import-bench.XXXXXX";
    folder = mkdtemp(name);
    OwnerTable owners;
    for (int t = 1; t <= kMaxOwners; ++t)
      owners[t] = OwnerRecord{float(t), "OWNER " + std::to_string(t), "555-0000",
                              "FANTASY TEAM " + std::to_string(t), 0};
    PlayerTable players;
    std::string csv = "team,player,pos,ab,r,h,rbi,hr,bb,so\r\n";
    for (int slot = 1; slot <= kMaxPlayers; ++slot) {
      const std::string team = teamOf(slot);
      const float owner = float(slot % kMaxOwners + 1);
      if (isStaff(slot)) {
        players[slot] = PlayerRecord{owner, "P", "PITCHING STAFF", team};
        for (int p = 1; p <= 10; ++p)
          csv += team + ",PITCHER " + std::to_string(p) + ",P,,1,3,,,2,5\r\n";
      } else {
        players[slot] = PlayerRecord{owner, "R", "PLAYER NUMBER " + std::to_string(slot), team};
        for (int game = 1; game <= 2; ++game)
          csv += team + ",Player Number " + std::to_string(slot) + ",SS,4,1,2,1,0,0,1\r\n";
      }
    }
    write("OWNERMAS", ownerFileBytes(owners, kMaxOwners));
    write("TMPLAYER", playerFileBytes(players, kMaxPlayers, Split::kEntry));
    file = folder + "/day.csv";
    write("day.csv", csv);
    csvBytes = csv;
  }
  ~ImportDay() { std::system(("rm -rf " + folder).c_str()); }

  void write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
  }

  std::string folder;
  std::string file;
  std::string csvBytes;
};

// The whole command: the file read, the league loaded, the day scored and committed. The
// season totals grow from one iteration to the next; the work of a day does not.
void BM_ImportADayOf600Rows(benchmark::State& state) {
  ImportDay day;
  std::ostringstream out, err;
  for (auto _ : state) {
    out.str("");
    CommandContext context{day.folder, {day.file, "--date", "JUNE 5", "--again"}, out, err, {}};
    if (kImportCommand.prepare(context) != kExitSuccess ||
        kImportCommand.run(context) != kExitSuccess)
      state.SkipWithError(err.str().c_str());
  }
}
BENCHMARK(BM_ImportADayOf600Rows)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// Reading and scoring alone: the CSV read and the day worked out, nothing written.
void BM_ReadAndScoreADayOf600Rows(benchmark::State& state) {
  ImportDay day;
  PosixFileStore store(day.folder);
  const LoadedLeague league = loadLeague(store);
  for (auto _ : state) {
    ImportedDay result = importDay(league, readCsv(day.csvBytes), "JUNE 5");
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_ReadAndScoreADayOf600Rows)->Unit(benchmark::kMicrosecond);

// The same day for a league of today's clubs, its rows naming each club the ways box scores
// and spreadsheets do (the full name, the nickname, either table's code), every name matched
// through the club list. Beside the day above, whose team texts are no club's.
struct TodaysDay {
  TodaysDay() {
    const ClubList& clubs = todaysClubs();
    league.clubs = clubs;
    league.ownerCount = kMaxOwners;
    for (int t = 1; t <= kMaxOwners; ++t)
      league.owners[t] = OwnerRecord{float(t), "OWNER " + std::to_string(t), "555-0000",
                                     "FANTASY TEAM " + std::to_string(t), 0};
    csv = "team,player,pos,ab,r,h,rbi,hr,bb,so\r\n";
    for (int slot = 1; slot <= kMaxPlayers; ++slot) {
      const Club& club = clubs[static_cast<std::size_t>((slot - 1) / 8)];
      const float owner = float(slot % kMaxOwners + 1);
      // The club's full name, its nickname, a code of each table, in turn.
      const std::string& name = club.otherNames[static_cast<std::size_t>(slot % 2)];
      const std::string& code = club.codes[static_cast<std::size_t>(slot) % club.codes.size()].code;
      if (isStaff(slot)) {
        league.players[slot] = PlayerRecord{owner, "P", "PITCHING STAFF", club.text};
        for (int p = 1; p <= 10; ++p)
          csv += (p % 2 ? name : code) + ",PITCHER " + std::to_string(p) + ",P,,1,3,,,2,5\r\n";
      } else {
        league.players[slot] =
            PlayerRecord{owner, "R", "PLAYER NUMBER " + std::to_string(slot), club.text};
        for (int game = 1; game <= 2; ++game)
          csv += (game == 1 ? name : code) + ",Player Number " + std::to_string(slot) +
                 ",SS,4,1,2,1,0,0,1\r\n";
      }
    }
    league.playerCount = kMaxPlayers;
  }
  LoadedLeague league;
  std::string csv;
};

void BM_ReadAndScoreADayOf600RowsOfTodaysClubs(benchmark::State& state) {
  const TodaysDay day;
  for (auto _ : state) {
    ImportedDay result = importDay(day.league, readCsv(day.csv), "JUNE 5");
    if (result.summary.skippedRows != 0) state.SkipWithError("a row matched no roster entry");
    benchmark::DoNotOptimize(result);
  }
}
BENCHMARK(BM_ReadAndScoreADayOf600RowsOfTodaysClubs)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace league
