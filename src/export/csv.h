// Comma-separated values as RFC 4180 lays them out: fields separated by commas, records ended
// by CR LF, a field put in double quotes when it holds a comma, a double quote, a CR or a LF,
// with each double quote inside it doubled. A text that a spreadsheet would run as a formula
// (starting with =, +, -, @, a tab or a CR) is written with a leading apostrophe, and control
// bytes are dropped from texts; numbers are written as they are.
#pragma once

#include <string>
#include <string_view>

namespace league {

// The text as a CSV cell holds it: the apostrophe before a formula's first character, no
// control bytes.
std::string guardedText(std::string_view text);

class CsvWriter {
 public:
  CsvWriter& field(std::string_view text);
  CsvWriter& number(float x);  // in plain decimal notation
  CsvWriter& empty();          // a field with nothing in it
  CsvWriter& endRecord();
  const std::string& bytes() const { return out_; }

 private:
  void separate();
  std::string out_;
  bool first_ = true;
};

}  // namespace league
