// The CSV reader: the files spreadsheets write read field for field, and every kind of
// damaged file refused with the line where the damage is.
#include "boxscores/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace league {
namespace {

using Fields = std::vector<std::string>;

struct ReadCase {
  const char* name;
  // A case written as a plain literal ends at its first NUL, because the conversion from const
  // char* stops there.
  std::string bytes;
  Fields header;
  std::vector<std::pair<int, Fields>> rows;  // each row's line and fields
};

const ReadCase kReadCases[] = {
    {"LF line ends", "a,b\n1,2\n3,4\n", {"a", "b"}, {{2, {"1", "2"}}, {3, {"3", "4"}}}},
    {"CR LF line ends", "a,b\r\n1,2\r\n", {"a", "b"}, {{2, {"1", "2"}}}},
    {"no line end after the last row", "a,b\n1,2", {"a", "b"}, {{2, {"1", "2"}}}},
    {"a byte-order mark is not part of the first column's name",
     "\xEF\xBB\xBFteam,h\nX,1\n",
     {"team", "h"},
     {{2, {"X", "1"}}}},
    {"empty fields", "a,b,c\n,,\n", {"a", "b", "c"}, {{2, {"", "", ""}}}},
    {"quoted fields keep commas, doubled quotes and line ends",
     "a,b\n\"x, y\",\"say \"\"hi\"\"\"\n\"two\nlines\",\"\"\n",
     {"a", "b"},
     {{2, {"x, y", "say \"hi\""}}, {3, {"two\nlines", ""}}}},
    {"a row starts on the line after a field that spans lines",
     "a\n\"1\r\n2\r\n3\"\n4\n",
     {"a"},
     {{2, {"1\r\n2\r\n3"}}, {5, {"4"}}}},
    {"blanks are kept as written", "a,b\n  x , y\n", {"a", "b"}, {{2, {"  x ", " y"}}}},
    {"empty lines are passed over and still counted",
     "\n\na,b\n\n1,2\r\n\r\n\n3,4\n\n",
     {"a", "b"},
     {{5, {"1", "2"}}, {8, {"3", "4"}}}},
    {"a quoted empty field on its own line is a row", "a\n\"\"\n", {"a"}, {{2, {""}}}},
    {"tabs and bytes above 127 are text", "a\n\tJos\xC3\xA9\n", {"a"}, {{2, {"\tJos\xC3\xA9"}}}},
    {"a header alone", "team,player\n", {"team", "player"}, {}},
};

TEST(CsvReader, ReadsWhatSpreadsheetsWrite) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.name);
    const CsvFile file = readCsv(c.bytes);
    EXPECT_EQ(file.header.fields, c.header);
    // Fatal, because the loop below indexes file.rows by the expected count and would run past the
    // end of a shorter result.
    ASSERT_EQ(file.rows.size(), c.rows.size());
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(file.rows[i].line, c.rows[i].first) << "row " << i;
      EXPECT_EQ(file.rows[i].fields, c.rows[i].second) << "row " << i;
    }
  }
}

struct ErrorCase {
  const char* name;
  // The NUL case passes its length, 6, to keep the bytes after the NUL. Its literal is split after
  // \0 so that the following 2 is not taken into the octal escape.
  std::string bytes;
  // 0 stands for a file with no header row at all, where no line can be named. A quote that never
  // closes is reported where it opens, not where the input ends.
  int line;
  const char* message;
};

const ErrorCase kErrorCases[] = {
    {"an empty file", "", 0, "the file is empty: a header row naming the columns is needed"},
    {"only empty lines", "\n\r\n\n", 0,
     "the file is empty: a header row naming the columns is needed"},
    {"a row with fewer fields than the header", "a,b,c\n1,2,3\n1,2\n", 3,
     "2 fields where the header row has 3"},
    {"a row with more fields than the header", "a\n1\n1,2\n", 3,
     "2 fields where the header row has 1"},
    {"a quoted field that never closes", "a,b\n1,\"open\n\n2,3\n", 2,
     "a double-quoted field that is never closed"},
    {"a quote inside an unquoted field", "a\nO\"NEIL\n", 2,
     "a double quote inside a field that does not start with one"},
    {"text after a closing quote", "a,b\n\"x\"y,1\n", 2,
     "text after the closing double quote of a field"},
    {"a carriage return alone", "a,b\r1,2\r", 1,
     "a carriage return without a line feed: lines must end in CR LF or LF"},
    {"a NUL byte: a binary file",
     std::string("a\n1\0"
                 "2\n",
                 6),
     2, "not a CSV file: it holds the control character 0x00"},
    {"a control character inside quotes", "a\n\"\x1b[0m\"\n", 2,
     "not a CSV file: it holds the control character 0x1B"},
    {"a spreadsheet's own binary format", "PK\x03\x04\x14\x00", 1,
     "not a CSV file: it holds the control character 0x03"},
    {"the line of a fault after a field that spans lines", "a,b\n\"x\ny\",1\nz\n", 4,
     "1 field where the header row has 2"},
};

TEST(CsvReader, RefusesDamagedFilesWithTheLineOfTheFault) {
  for (const ErrorCase& c : kErrorCases) {
    SCOPED_TRACE(c.name);
    try {
      readCsv(c.bytes);
      // Reached only when nothing was thrown; it is not fatal, so the remaining cases still run.
      ADD_FAILURE() << "read without an error";
    } catch (const CsvError& e) {
      EXPECT_EQ(e.line, c.line);
      // Compares the text, where EXPECT_EQ would compare two pointers. The whole message must
      // match, so the line number travels in e.line alone.
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(CsvReader, RefusesAFileTooLargeForADay) {
  std::string big = "a\n";
  // resize keeps the header and fills the rest with 1s, giving one huge unquoted field.
  big.resize(kMaxCsvBytes + 1, '1');
  EXPECT_THROW(readCsv(big), CsvError);
  // One byte shorter, the same content is exactly at the limit and must be read, so size alone
  // caused the refusal.
  big.resize(kMaxCsvBytes);
  EXPECT_EQ(readCsv(big).rows.size(), 1u);
}

}  // namespace
}  // namespace league
