// Comma-separated values as RFC 4180 lays them out: fields separated by commas, records ended
// by CR LF, a field put in double quotes when it holds a comma, a double quote, a CR or a LF,
// with each double quote inside it doubled. Every other field, and every byte of a text, is
// written as it stands.
#pragma once

#include <string>
#include <string_view>

namespace league {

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
