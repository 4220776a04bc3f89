// Arbitrary bytes as the CSV file of a day's statistics: through the reader, and what it reads
// through the import against a small league.
//
// The reader either reads the file or refuses it with a CsvError; a file it reads holds the
// header's number of fields in every row, with rows in rising line order, and written back
// with every field quoted it reads as the very same fields. The import either refuses the rows
// with an ImportError or gives a day whose four files the league's own reader loads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_session.h"
#include "league/record_format.h"
#include "menu/master_files.h"
#include "stats/csv_reader.h"
#include "stats/stats_import.h"

namespace {

using namespace league;
using league::fuzz::check;

std::string quotedRow(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    out += i ? ",\"" : "\"";
    for (char c : fields[i]) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    out += '"';
  }
  return out + "\r\n";
}

const LoadedLeague& smallLeague() {
  static const LoadedLeague league = [] {
    fuzz::MemoryFileStore store;
    OwnerTable owners;
    owners[1] = OwnerRecord{1, "ABLE", "555", "ACES", 0};
    owners[2] = OwnerRecord{2, "BAKER", "555", "BEARS", 0};
    PlayerTable players;
    players[1] = PlayerRecord{1, "P", "PITCHING STAFF", "ATLANTA BRAVES"};
    players[2] = PlayerRecord{2, "R", "JONES", "BOSTON RED SOX"};
    players[3] = PlayerRecord{1, "I", "WHITE", "CHICAGO CUBS"};
    players[4] = PlayerRecord{2, "R", "WHITE", "CHICAGO CUBS"};  // two of one name
    store.files["OWNERMAS"] = ownerFileBytes(owners, 2);
    store.files["TMPLAYER"] = playerFileBytes(players, 4, Split::kEntry);
    return loadLeague(store);
  }();
  return league;
}

void checkImport(const CsvFile& csv) {
  ImportedDay day;
  try {
    day = importDay(smallLeague(), csv, "D");
  } catch (const ImportError&) {
    return;
  }
  check(!day.summary.entries.empty(), "a day that credits no one");
  RecordReader players(day.playerMaster);
  for (int i = 0; i < 4; ++i) check(readPlayerRecord(players).ownerNumber != 0, "a lost player");
  check(readPlayerRecord(players).ownerNumber == 0, "TMPLAYER without its terminator");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CsvFile csv;
  try {
    csv = readCsv(bytes);
  } catch (const CsvError& e) {
    check(e.line >= 0, "an error on a line before the first");
    return 0;
  }
  int line = csv.header.line;
  std::string again = quotedRow(csv.header.fields);
  for (const CsvRow& row : csv.rows) {
    check(row.fields.size() == csv.header.fields.size(), "a row of another length");
    check(row.line > line, "rows out of line order");
    line = row.line;
    again += quotedRow(row.fields);
  }
  const CsvFile back = readCsv(again);
  check(back.header.fields == csv.header.fields, "the header reads back otherwise");
  check(back.rows.size() == csv.rows.size(), "another number of rows read back");
  for (std::size_t i = 0; i < csv.rows.size(); ++i)
    check(back.rows[i].fields == csv.rows[i].fields, "a row reads back otherwise");
  checkImport(csv);
  return 0;
}
