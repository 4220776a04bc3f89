// Arbitrary bytes as a Retrosheet roster and a box-score event file (split at the first NUL
// byte, the roster first): the readers give players and box lines or refuse the files, and the
// lines give a day or are refused.
#include <cstddef>
#include <cstdint>
#include <string>

#include "box_score_fuzz.h"
#include "boxscores/box_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace league;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t split = bytes.find('\0');
  std::vector<RosterPlayer> rosters;
  std::string box = bytes;
  if (split != std::string::npos) {
    try {
      rosters = readRetrosheetRoster(bytes.substr(0, split));
    } catch (const BoxScoreError&) {
    }
    box = bytes.substr(split + 1);
  }
  for (const std::optional<std::string>& date :
       {std::optional<std::string>(), std::optional<std::string>("2024-07-01")}) {
    BoxFile file;
    try {
      file = readRetrosheetBoxScore(box, rosters, date);
    } catch (const BoxScoreError&) {
      continue;
    }
    fuzz::check(!file.games.empty(), "box lines of no game");
    for (const BoxLine& l : file.lines) {
      fuzz::check(l.batting || l.pitching, "a line of neither batting nor pitching");
      fuzz::check(!l.playerId.empty() && !l.club.empty(), "a line without its player or club");
    }
    fuzz::checkDay(file);
  }
  return 0;
}
