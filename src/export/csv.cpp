#include "export/csv.h"

#include "export/plain_number.h"

namespace league {

void CsvWriter::separate() {
  if (!first_) out_ += ',';
  first_ = false;
}

// A text cell a spreadsheet would take for a formula (one starting with =, +, -, @, a tab or a
// carriage return) gets a leading apostrophe, as the guidance against CSV injection asks, and
// control bytes are dropped. Numbers are written by number() and never touched.
std::string guardedText(std::string_view text) {
  std::string out;
  if (!text.empty() && (text[0] == '=' || text[0] == '+' || text[0] == '-' || text[0] == '@' ||
                        text[0] == '\t' || text[0] == '\r'))
    out += '\'';
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) continue;
    out += c;
  }
  return out;
}

CsvWriter& CsvWriter::field(std::string_view raw) {
  separate();
  const std::string guarded = guardedText(raw);
  const std::string_view text = guarded;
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
