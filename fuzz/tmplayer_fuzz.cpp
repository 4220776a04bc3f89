// Arbitrary bytes as TMPLAYER, beside a sound OWNERMAS, through everything that reads it: the
// standard load and the entry load, the sorted rewrite by major-league team, and the player
// reports on the screen and on the printer. Each ends normally or with error 62 (the file ends
// too soon), never otherwise.
//
// A file that loads, saved as the program saves it (either way its lines are split), loads to
// the same players; the sorted rewrite keeps every player and leaves them in team order.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_session.h"
#include "league/gap_exchange_sort.h"
#include "menu/master_files.h"
#include "menu/message_screens.h"
#include "reports/owners_and_players.h"
#include "reports/player_totals.h"
#include "reports/players_by_name.h"

namespace {

using namespace league;
using league::fuzz::check;

constexpr int kKeys = 1000;
constexpr std::string_view kOwners =
    "1,\"ABLE\",\"555-1111\",\"ACES\",100\r\n"
    "2,\"BAKER\",\"555-2222\",\"BEARS\",10\r\n"
    "3,\"CHARLES\",\"555-3333\",\"COMETS\",-5\r\n"
    "0,\"\",\"\",\"\",0\r\n";

std::vector<PlayerRecord> loadedPlayers(const Session& s, int n) {
  std::vector<PlayerRecord> players;
  for (int slot = 1; slot <= n; ++slot) players.push_back(s.players[slot]);
  return players;
}

int load(Session& s) {
  int n = 0;
  check(fuzz::trapped(s, [&] { n = loadPlayers(s); }, {}) == 0, "a saved file does not load");
  return n;
}

bool byTeamThenAll(const PlayerRecord& a, const PlayerRecord& b) {
  auto fields = [](const PlayerRecord& p) {
    return std::tie(p.mlbTeam, p.ownerNumber, p.positionCode, p.playerName, p.runs, p.hits, p.rbi,
                    p.homeRuns, p.walks, p.atBatsOrStrikeouts, p.totalPoints);
  };
  return fields(a) < fields(b);
}

void checkRoundTrips(fuzz::FuzzSession& f, int n) {
  Session& s = f.session;
  std::vector<PlayerRecord> first = loadedPlayers(s, n);
  for (PlayerRecord& p : first) {
    check(p.ownerNumber != 0, "a loaded player with owner number 0");
    p.positionCode = fuzz::asWritten(p.positionCode);
    p.playerName = fuzz::asWritten(p.playerName);
    p.mlbTeam = fuzz::asWritten(p.mlbTeam);
  }
  for (Split split : {Split::kUpdate, Split::kEntry}) {
    const std::string saved = playerFileBytes(s.players, n, split);
    f.store.files[kPlayerMaster.name] = saved;
    check(load(s) == n, "a saved file loads a different number of players");
    check(loadedPlayers(s, n) == first, "a saved file loads different players");
    check(playerFileBytes(s.players, n, split) == saved, "saving a saved file changes it");
  }

  // The sorted rewrite, as player entry and update leave the file.
  fuzz::trapped(s, [&] { sortAndSavePlayers(s, n, Split::kUpdate); }, {});
  check(load(s) == n, "the sorted rewrite lost or gained players");
  std::vector<PlayerRecord> sorted = loadedPlayers(s, n);
  check(std::is_sorted(sorted.begin(), sorted.end(),
                       [](const PlayerRecord& a, const PlayerRecord& b) {
                         return keyLess(a.mlbTeam, b.mlbTeam);
                       }),
        "the sorted rewrite is not in team order");
  std::sort(sorted.begin(), sorted.end(), byTeamThenAll);
  std::sort(first.begin(), first.end(), byTeamThenAll);
  check(sorted == first, "the sorted rewrite changed a player");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  fuzz::FuzzSession f;
  Session& s = f.session;
  f.keys.repeat(kKeyEnter, kKeys);
  f.store.files[kOwnerMaster.name] = std::string(kOwners);
  f.store.files[kPlayerMaster.name] = bytes;

  int n = 0;
  const int loadError = fuzz::trapped(s, [&] { n = loadPlayers(s); }, {kErrPastEndOfFile});
  if (loadError == 0) check(n >= 0 && n <= kMaxPlayers, "a player count outside the table");

  // The entry load reads the same records: it fails where the standard load fails, and
  // otherwise offers the slot after the last player, or nothing once the file is full.
  std::optional<int> free;
  const int entryError = fuzz::trapped(s, [&] { free = entryLoadPlayers(s); }, {kErrPastEndOfFile});
  check(entryError == loadError, "the entry load and the standard load disagree");
  if (loadError == 0) {
    check(free == (n < kMaxPlayers ? std::optional<int>(n + 1) : std::nullopt),
          "the entry load offers the wrong slot");
  }

  for (Destination to : {Destination::kScreen, Destination::kPrinter}) {
    fuzz::trapped(s, [&] { reportPlayerTotals(s, to); }, {kErrPastEndOfFile});
    fuzz::trapped(s, [&] { reportOwnersAndPlayers(s, to); }, {kErrPastEndOfFile});
  }
  fuzz::trapped(s, [&] { reportPlayersByName(s); }, {kErrPastEndOfFile});
  check(f.store.file(kPlayerMaster.name) == bytes, "a report changed TMPLAYER");
  check(f.store.file(kOwnerMaster.name) == kOwners, "a report changed OWNERMAS");
  check(f.store.files.size() == 2, "a report created a file");

  if (loadError == 0) {
    fuzz::trapped(s, [&] { n = loadPlayers(s); }, {});
    checkRoundTrips(f, n);
  }
  return 0;
}
