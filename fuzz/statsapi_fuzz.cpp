// Arbitrary bytes as a Stats API response: as a box score (or a live feed) and as a schedule.
// Each reader reads it or refuses it with a BoxScoreError, never deeper than the document
// allows; a box score's lines give a day or are refused.
#include <cstddef>
#include <cstdint>
#include <string>

#include "box_score_fuzz.h"
#include "boxscores/box_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace league;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    const BoxFile file = readStatsApiBoxScore(bytes);
    fuzz::check(file.games.size() == 1, "a box score of no game or of several");
    for (const BoxLine& l : file.lines)
      fuzz::check(l.batting || l.pitching, "a line of neither batting nor pitching");
    fuzz::checkDay(file);
  } catch (const BoxScoreError&) {
  }
  try {
    for (const ScheduledGame& g : readStatsApiSchedule(bytes))
      fuzz::check(g.gamePk > 0, "a game without its number");
  } catch (const BoxScoreError&) {
  }
  return 0;
}
