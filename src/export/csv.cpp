/*
 * Builds CSV text in one growing string: each call that adds a field first has separate() place
 * the comma, and endRecord() resets first_ so that the next record starts without one.
 */
#include "export/csv.h"

#include "export/plain_number.h"

namespace league {

void CsvWriter::separate() {
  if (!first_) out_ += ',';
  first_ = false;
}

CsvWriter& CsvWriter::field(std::string_view text) {
  separate();
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
    out_ += text;
    return *this;
  }
  out_ += '"';
  for (char c : text) {
    if (c == '"') out_ += '"';
    out_ += c;
  }
  out_ += '"';
  return *this;
}

CsvWriter& CsvWriter::number(float x) {
  separate();
  out_ += plainNumber(x);
  return *this;
}

// Only the separator marks the field: after a field a, two calls give "a,,".
CsvWriter& CsvWriter::empty() {
  separate();
  return *this;
}

CsvWriter& CsvWriter::endRecord() {
  out_ += "\r\n";
  first_ = true;
  return *this;
}

}  // namespace league
