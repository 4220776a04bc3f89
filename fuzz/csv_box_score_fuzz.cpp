// Arbitrary bytes as a spreadsheet's box-score CSV, with the column names exports write: the
// reader gives box lines or refuses the file, and the lines give a day or are refused.
#include <cstddef>
#include <cstdint>
#include <string>

#include "box_score_fuzz.h"
#include "boxscores/box_lines.h"
#include "boxscores/csv_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace league;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  BoxFile file;
  try {
    file = readCsvBoxScore(bytes);
  } catch (const CsvError&) {
    return 0;
  } catch (const BoxScoreError&) {
    return 0;
  }
  for (const BoxLine& l : file.lines)
    fuzz::check(l.batting.has_value() != l.pitching.has_value(), "a row of two lines or none");
  fuzz::checkDay(file);
  return 0;
}
