// The comma-separated files the import reads, as spreadsheets and box-score exports write
// them: a header row, fields separated by commas, double-quoted fields (a quote inside one is
// written twice), CR LF or LF line ends, and a UTF-8 byte-order mark at the start ignored.
//
// The reader is strict where leniency would guess at a damaged file: a double quote inside an
// unquoted field, anything but a comma or a line end after a closing quote, a quoted field
// that never closes, a carriage return without its line feed, a control character, or a row
// with another number of fields than the header is an error naming the line. Empty lines are
// passed over. Field texts are kept exactly as written, blanks included.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace league {

// A file that is not readable as CSV. line is the line of the file where the fault is found
// (1 for the first), or 0 when the fault belongs to no line.
struct CsvError : std::runtime_error {
  CsvError(int at, const std::string& message) : std::runtime_error(message), line(at) {}
  int line;
};

struct CsvRow {
  int line;  // the line the row starts on; a quoted field may carry it over several lines
  std::vector<std::string> fields;
};

struct CsvFile {
  CsvRow header;
  std::vector<CsvRow> rows;
};

// The largest file the reader takes; a day's statistics are a few tens of kilobytes.
inline constexpr std::size_t kMaxCsvBytes = 16 * 1024 * 1024;

CsvFile readCsv(std::string_view bytes);

}  // namespace league
