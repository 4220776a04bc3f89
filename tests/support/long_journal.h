// A season's journal of 2,000 commits, for the speed of reading a whole history: a new year,
// 20 owners, a draft of 200 players in ten entries, then stats days (each rewriting the four
// files, the day's entries in TMSTATS.TMP) with a player update every twentieth commit,
// recorded in one transaction so that making it takes a moment.
#pragma once

#include <string>
#include <vector>

#include "export/season_fixture.h"
#include "league/journal/journal.h"

namespace league::testing {

// Builds the commits in memory, carrying owners and players forward from one to the next, and
// records them at the end. The first twelve are made whatever `commits` says, so a smaller number
// still gives twelve.
inline void writeLongJournal(const std::string& folder, int commits = 2000) {
  std::vector<NewCommit> all;
  std::vector<OwnerRecord> owners;
  std::vector<PlayerRecord> players;
  all.push_back({"new year",
                 {{"OWNERMAS", std::string(kOwnerTerminatorLine)},
                  {"TMPLAYER", std::string(kPlayerTerminatorLine)}},
                 true});
  for (int t = 1; t <= 20; ++t)
    owners.push_back({static_cast<float>(t), "OWNER " + std::to_string(t), "555-0100",
                      "FANTASY TEAM " + std::to_string(t), 0});
  all.push_back({"owner entry", {{"OWNERMAS", ownersFile(owners)}}, false});
  for (int batch = 0; batch < 10; ++batch) {
    for (int i = 0; i < 20; ++i) {
      int slot = batch * 20 + i + 1;
      // Slots go in eights that share a team, the first being the staff: 1 to 8 are MLB TEAM 10, 9
      // to 16 are 11. Slot 11 gets "I", but slot 33 stays "P", as staff is tested first.
      bool staff = slot % 8 == 1;
      players.push_back({static_cast<float>(slot % 20 + 1), staff ? "P" : (slot % 11 ? "R" : "I"),
                         staff ? "PITCHING STAFF" : "PLAYER NUMBER " + std::to_string(slot),
                         "MLB TEAM " + std::to_string(10 + (slot - 1) / 8), 0, 0, 0, 0, 0, 0, 0});
    }
    all.push_back({"player entry", {{"TMPLAYER", playersFile(players)}}, false});
  }
  // The fixed seed gives the same journal on every run.
  unsigned state = 7;
  auto next = [&](unsigned range) {
    state = state * 1103515245u + 12345u;
    return static_cast<float>((state >> 16) % range);
  };
  // With 12 commits made, n starts at 13 and is the number of the commit being built; the first
  // player update is commit 20, after DAY 7.
  for (int n = static_cast<int>(all.size()) + 1, day = 1; n <= commits; ++n) {
    if (n % 20 == 0) {
      PlayerRecord& moved = players[static_cast<std::size_t>(n) % players.size()];
      // Owner 20 wraps to 1, which keeps the number within 1 to 20, as the index into dayPoints
      // needs.
      moved.ownerNumber = static_cast<float>(static_cast<int>(moved.ownerNumber) % 20 + 1);
      all.push_back({"player update", {{"TMPLAYER", playersFile(players)}}, false});
      continue;
    }
    std::string date = "DAY " + std::to_string(day++);
    std::vector<float> dayPoints(owners.size(), 0);
    std::string entries;
    // Steps of 1 or 2 give a player at most one entry a day.
    for (std::size_t i = 0; i < players.size(); i += 1 + static_cast<std::size_t>(next(2))) {
      PlayerRecord& p = players[i];
      float points = next(40) - 5;
      p.runs += 1;
      p.hits += 1;
      p.totalPoints += points;
      // An "I" player's points, from -5 to 34, count in his own total but not in his owner's.
      if (p.positionCode != "I") dayPoints[static_cast<std::size_t>(p.ownerNumber) - 1] += points;
      entries += statsEntryLines(
          {p.ownerNumber, p.positionCode, p.playerName, p.mlbTeam, 1, 1, 0, 0, 0, 4, points});
    }
    for (std::size_t o = 0; o < owners.size(); ++o) owners[o].seasonPoints += dayPoints[o];
    all.push_back({"stats " + date,
                   {{"OWNERMAS", ownersFile(owners)},
                    {"TMPLAYER", playersFile(players)},
                    {"TMSTATS.TMP", entries},
                    {"DAILYTOT.TMP", dailyTotalsFile(date, owners, dayPoints)}},
                   false});
  }
  std::unique_ptr<Journal> j = Journal::openForWriting(folder);
  j->record(all);
}

}  // namespace league::testing
