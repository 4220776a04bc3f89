#include "boxscores/csv_reader.h"

namespace league {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

class CsvParser {
 public:
  explicit CsvParser(std::string_view bytes) : in_(bytes) {
    if (in_.starts_with(kByteOrderMark)) in_.remove_prefix(kByteOrderMark.size());
  }

  CsvFile parse() {
    CsvFile file;
    bool haveHeader = false;
    CsvRow row;
    while (nextRow(row)) {
      if (isEmptyLine(row)) continue;
      if (!haveHeader) {
        file.header = std::move(row);
        haveHeader = true;
        continue;
      }
      if (row.fields.size() != file.header.fields.size())
        throw CsvError(row.line, std::to_string(row.fields.size()) +
                                     (row.fields.size() == 1 ? " field" : " fields") +
                                     " where the header row has " +
                                     std::to_string(file.header.fields.size()));
      file.rows.push_back(std::move(row));
    }
    if (!haveHeader)
      throw CsvError(0, "the file is empty: a header row naming the columns is needed");
    return file;
  }

 private:
  // A line with nothing on it; a line of "" is a row of one empty field.
  bool isEmptyLine(const CsvRow& row) const {
    return row.fields.size() == 1 && row.fields[0].empty() && !rowQuoted_;
  }

  bool atEnd() const { return pos_ >= in_.size(); }
  char peek() const { return in_[pos_]; }

  // A character no text file holds: anything below a blank but the tab and the line ends.
  void checkCharacter(char c) const {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t' && c != '\r' && c != '\n') || u == 0x7F) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      std::string code = "0x";
      code += kHex[u >> 4];
      code += kHex[u & 15];
      throw CsvError(line_, "not a CSV file: it holds the control character " + code);
    }
  }

  // A line end at pos_: LF, or CR LF. A CR alone is refused.
  bool atLineEnd() const {
    if (peek() == '\n') return true;
    if (peek() != '\r') return false;
    if (pos_ + 1 < in_.size() && in_[pos_ + 1] == '\n') return true;
    throw CsvError(line_, "a carriage return without a line feed: lines must end in CR LF or LF");
  }
  void passLineEnd() {
    pos_ += peek() == '\r' ? 2 : 1;
    ++line_;
  }

  // The next row into row; false at the end of the file.
  bool nextRow(CsvRow& row) {
    if (atEnd()) return false;
    row.line = line_;
    row.fields.clear();
    rowQuoted_ = false;
    for (;;) {
      std::string& field = row.fields.emplace_back();
      if (!atEnd() && peek() == '"') {
        rowQuoted_ = true;
        quotedField(field);
      } else {
        plainField(field);
      }
      if (atEnd()) return true;
      if (peek() == ',') {
        ++pos_;
        continue;
      }
      // The field ended at a line end.
      passLineEnd();
      return true;
    }
  }

  // The ordinary characters of a field: everything but the ones that end or quote it, the
  // line ends and the control characters. A tab is ordinary.
  static bool isOrdinary(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 0x20 && u != 0x7F && c != ',' && c != '"') || c == '\t';
  }

  void plainField(std::string& field) {
    for (;;) {
      const std::size_t start = pos_;
      while (!atEnd() && isOrdinary(peek())) ++pos_;
      field.append(in_, start, pos_ - start);
      if (atEnd()) return;
      const char c = peek();
      if (c == ',' || atLineEnd()) return;
      checkCharacter(c);
      throw CsvError(line_, "a double quote inside a field that does not start with one");
    }
  }

  void quotedField(std::string& field) {
    const int opened = line_;
    ++pos_;
    for (;;) {
      const std::size_t start = pos_;
      while (!atEnd() && isOrdinary(peek())) ++pos_;
      field.append(in_, start, pos_ - start);
      if (atEnd()) throw CsvError(opened, "a double-quoted field that is never closed");
      const char c = peek();
      if (c == '"') {
        ++pos_;
        if (!atEnd() && peek() == '"') {
          field += '"';
          ++pos_;
          continue;
        }
        break;
      }
      // A comma, or a line end: part of the field's text.
      if (c != ',') checkCharacter(c);
      if (c == '\n') ++line_;
      field += c;
      ++pos_;
    }
    if (atEnd() || peek() == ',' || atLineEnd()) return;
    throw CsvError(line_, "text after the closing double quote of a field");
  }

  std::string_view in_;
  std::size_t pos_ = 0;
  int line_ = 1;
  bool rowQuoted_ = false;
};

}  // namespace

CsvFile readCsv(std::string_view bytes) {
  if (bytes.size() > kMaxCsvBytes)
    throw CsvError(
        0, "the file is larger than " + std::to_string(kMaxCsvBytes / (1024 * 1024)) + " MiB");
  return CsvParser(bytes).parse();
}

}  // namespace league
