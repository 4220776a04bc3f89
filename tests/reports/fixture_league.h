// A small league for the report tests, written straight into the test's folder: four owners
// and eight players, with a negative total, lower-case codes and names, texts longer than
// their fields, equal points, and a player whose owner is not on file. Also the per-day files
// of one stats-entry run over the same league.
//
// Golden printouts are the committed files in tests/reports/golden/; set
// LEAGUE_UPDATE_GOLDEN=1 to write them afresh from what the code prints (and read them
// before committing them).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "league/record_format.h"
#include "menu/master_files.h"
#include "support/temp_dir.h"

namespace league::testing {

inline PlayerRecord player(float owner, std::string code, std::string name, std::string team,
                           std::vector<float> numbers) {
  numbers.resize(7);
  return PlayerRecord{owner,      std::move(code), std::move(name), std::move(team),
                      numbers[0], numbers[1],      numbers[2],      numbers[3],
                      numbers[4], numbers[5],      numbers[6]};
}

struct FixtureLeague {
  OwnerTable owners;
  int ownerCount = 0;
  PlayerTable players;
  int playerCount = 0;

  void add(OwnerRecord o) { owners[++ownerCount] = std::move(o); }
  void add(PlayerRecord p) { players[++playerCount] = std::move(p); }
  void write(const TempDir& dir) const {
    dir.write("OWNERMAS", ownerFileBytes(owners, ownerCount));
    dir.write("TMPLAYER", playerFileBytes(players, playerCount, Split::kUpdate));
  }
};

// Numbers of a player: runs, hits, rbi, homeRuns, walks, atBatsOrStrikeouts, totalPoints.
inline FixtureLeague fixtureLeague() {
  FixtureLeague league;
  league.add(OwnerRecord{1, "SMITH", "555-1234", "SLUGGERS", 120});
  league.add(OwnerRecord{2, "JOHNSON-WORTHINGTON-SMYTHE", "(555) 987-6543 EXT 21",
                         "THE MIGHTY CASEYS AT BAT", -15});
  league.add(OwnerRecord{3, "brown", "555-0000", "bombers", 120});
  league.add(OwnerRecord{4, "DAVIS", "", "DODGERS FANS", 1234});

  league.add(player(1, "P", "PITCHING STAFF", "ATLANTA BRAVES", {30, 80, 0, 0, 20, 90, 45}));
  league.add(player(1, "R", "AARON, HANK", "ATLANTA BRAVES", {12, 20, 15, 4, 0, 80, 31}));
  league.add(player(2, "P", "PITCHING STAFF", "BOSTON RED SOX", {60, 110, 0, 0, 41, 35, -12}));
  league.add(player(2, "r", "sosa, sammy", "CHICAGO CUBS", {1, 2, 3, 0, 0, 10, 10}));
  league.add(
      player(3, "I", "ZIMMERMAN, RYAN ALEXANDER", "KANSAS CITY ROYALS", {5, 9, 7, 1, 0, 40, 31}));
  league.add(player(3, "R", "JONES, CHIPPER", "N.Y. METS", {100, 150, 90, 30, 0, 500, 1234}));
  league.add(player(4, "P", "PITCHING STAFF", "SEATTLE MARINERS", {0, 0, 0, 0, 0, 0, 0}));
  league.add(player(5, "R", "ORPHAN, OLIVER", "TEXAS RANGERS", {1, 1, 1, 1, 0, 4, 2}));
  return league;
}

// One entry of TMSTATS.TMP as a stats-entry run writes it: two lines, its points last.
inline std::string entryLines(const PlayerRecord& e) {
  return RecordLine()
             .number(e.ownerNumber)
             .text(e.positionCode)
             .text(e.playerName)
             .text(e.mlbTeam)
             .end() +
         RecordLine()
             .number(e.runs)
             .number(e.hits)
             .number(e.rbi)
             .number(e.homeRuns)
             .number(e.walks)
             .number(e.atBatsOrStrikeouts)
             .number(e.totalPoints)
             .end();
}

// TMSTATS.TMP and DAILYTOT.TMP of one day of the fixture league, as a stats-entry run leaves
// them (no terminator in TMSTATS.TMP).
inline std::string fixtureStatsFile() {
  std::string bytes;
  for (const PlayerRecord& e : {
           player(1, "P", "PITCHING STAFF", "ATLANTA BRAVES", {2, 5, 0, 0, 1, 7, 20}),
           player(1, "R", "AARON, HANK", "ATLANTA BRAVES", {1, 2, 3, 1, 0, 4, 11}),
           player(2, "P", "PITCHING STAFF", "BOSTON RED SOX", {6, 10, 0, 0, 4, 2, -12}),
           player(3, "I", "ZIMMERMAN, RYAN ALEXANDER", "KANSAS CITY ROYALS",
                  {1, 1, 0, 0, 0, 3, 11}),
           player(2, "r", "sosa, sammy", "CHICAGO CUBS", {0, 1, 0, 0, 0, 4, 5}),
           player(3, "R", "JONES, CHIPPER", "N.Y. METS", {2, 3, 4, 2, 0, 5, 1234}),
       })
    bytes += entryLines(e);
  return bytes;
}

inline std::string dailyTotalLine(float team, std::string_view owner, std::string_view teamName,
                                  float points) {
  return RecordLine().number(team).text(owner).text(teamName).number(points).end();
}

inline std::string fixtureDailyTotalsFile() {
  return RecordLine().text("JUNE 14").end() + dailyTotalLine(1, "SMITH", "SLUGGERS", 31) +
         dailyTotalLine(2, "JOHNSON-WORTHINGTON-SMYTHE", "THE MIGHTY CASEYS AT BAT", -7) +
         dailyTotalLine(3, "brown", "bombers", 1234) +
         dailyTotalLine(4, "DAVIS", "DODGERS FANS", 0) + dailyTotalLine(0, "", "", 0);
}

inline std::filesystem::path goldenPath(const std::string& name) {
  return std::filesystem::path(__FILE__).parent_path() / "golden" / name;
}

// Compares a printout with its committed golden file, line by line for a readable message.
inline void expectGolden(const std::string& name, const std::string& bytes) {
  const std::filesystem::path path = goldenPath(name);
  if (std::getenv("LEAGUE_UPDATE_GOLDEN")) {
    std::ofstream(path, std::ios::binary) << bytes;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "no golden file " << path;
  std::stringstream golden;
  golden << in.rdbuf();
  if (golden.str() == bytes) return;
  auto lines = [](const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
  };
  const std::vector<std::string> want = lines(golden.str()), got = lines(bytes);
  for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    const std::string w = i < want.size() ? want[i] : "<end>";
    const std::string g = i < got.size() ? got[i] : "<end>";
    if (w != g) {
      ADD_FAILURE() << name << " line " << i + 1 << ":\n  expected: '" << w << "'\n  printed:  '"
                    << g << "'";
      return;
    }
  }
  ADD_FAILURE() << name << " differs from the printout";
}

}  // namespace league::testing
