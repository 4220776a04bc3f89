/*
 * Turns records into comma-separated text and back. RecordReader keeps one position in the file's
 * bytes; each read skips leading spaces, takes one field and then its separator, so fields must be
 * asked for in the order they were written. RecordLine gathers fields until end() hands over the
 * line and starts afresh. The owner and player functions at the bottom hold that field order for
 * both directions and must change together.
 */
#include "league/record_format.h"

#include <algorithm>

#include "console/answer.h"
#include "console/number_form.h"

namespace league {

RecordReader::RecordReader(std::string bytes) : bytes_(std::move(bytes)) {
  // Without a mark, find gives npos, the largest size_t, so min keeps the whole text; otherwise
  // the mark and everything after it are dropped.
  bytes_.resize(std::min(bytes_.size(), bytes_.find(kEndOfFileMark)));
}

void RecordReader::startField() {
  while (!atEnd() && bytes_[pos_] == ' ') ++pos_;
  if (atEnd()) throw LeagueError(kErrPastEndOfFile);
}

// After a field: blanks, tabs, line feeds and quotes are passed over; a comma, or a CR with
// the LF after it, ends the separator; any other character belongs to the next field.
void RecordReader::skipSeparators() {
  while (!atEnd()) {
    char c = bytes_[pos_];
    if (c == ' ' || c == '\t' || c == '\n' || c == '"') {
      ++pos_;
    } else if (c == ',') {
      ++pos_;
      // Only one comma is taken, so an empty field keeps its place: 1,,2 still has a field between
      // 1 and 2.
      return;
    } else if (c == '\r') {
      ++pos_;
      if (!atEnd() && bytes_[pos_] == '\n') ++pos_;
      return;
    } else {
      return;
    }
  }
}

float RecordReader::readNumber() {
  startField();
  std::string field;
  while (!atEnd() && static_cast<int>(field.size()) < kMaxFieldLength) {
    char c = bytes_[pos_];
    // A space ends a number but not an unquoted text, where readText keeps it.
    if (c == ',' || c == ' ' || c == '\r') break;
    ++pos_;
    if (c != '\t' && c != '\n') field += c;
  }
  skipSeparators();
  return numberFromAnswer(field);
}

std::string RecordReader::readText() {
  startField();
  std::string field;
  // startField has raised an error if no byte is left, so this index is in range. Inside quotes,
  // commas and line ends belong to the text; without a closing quote the field runs on to 255
  // characters or the end of the file.
  if (bytes_[pos_] == '"') {
    ++pos_;
    while (!atEnd() && static_cast<int>(field.size()) < kMaxFieldLength) {
      char c = bytes_[pos_++];
      if (c == '"') break;
      field += c;
    }
  } else {
    while (!atEnd() && static_cast<int>(field.size()) < kMaxFieldLength) {
      char c = bytes_[pos_];
      if (c == ',' || c == '\r') break;
      ++pos_;
      if (c != '\t' && c != '\n') field += c;
    }
  }
  skipSeparators();
  return field;
}

void RecordLine::separate() {
  if (!first_) line_ += ',';
  first_ = false;
}

RecordLine& RecordLine::number(float x) {
  separate();
  line_ += fileNumber(x);
  return *this;
}

RecordLine& RecordLine::text(std::string_view s) {
  separate();
  line_ += '"';
  for (char c : s) line_ += c == '"' ? '\'' : c;
  line_ += '"';
  return *this;
}

std::string RecordLine::end() {
  std::string out = std::move(line_) + "\r\n";
  // A moved-from string has an unspecified value, so it is cleared before the next line is built.
  line_.clear();
  first_ = true;
  return out;
}

OwnerRecord readOwnerRecord(RecordReader& file) {
  OwnerRecord r;
  r.teamNumber = file.readNumber();
  r.ownerName = file.readText();
  r.telephone = file.readText();
  r.teamName = file.readText();
  r.seasonPoints = file.readNumber();
  return r;
}

PlayerRecord readPlayerRecord(RecordReader& file) {
  PlayerRecord r;
  r.ownerNumber = file.readNumber();
  r.positionCode = file.readText();
  r.playerName = file.readText();
  r.mlbTeam = file.readText();
  for (float PlayerRecord::*number : kStatNumbers) r.*number = file.readNumber();
  return r;
}

std::string ownerRecordLine(const OwnerRecord& o) {
  return RecordLine()
      .number(o.teamNumber)
      .text(o.ownerName)
      .text(o.telephone)
      .text(o.teamName)
      .number(o.seasonPoints)
      .end();
}

std::string playerRecordLines(const PlayerRecord& p, Split split) {
  RecordLine line;
  std::string out =
      line.number(p.ownerNumber).text(p.positionCode).text(p.playerName).text(p.mlbTeam).end();
  // The second line ends after homeRuns (kUpdate), after walks (kEntry) or after all seven.
  const float PlayerRecord::*lastOnSecondLine = split == Split::kUpdate ? &PlayerRecord::homeRuns
                                                : split == Split::kEntry
                                                    ? &PlayerRecord::walks
                                                    : &PlayerRecord::totalPoints;
  // An end() inside the loop sends the remaining numbers to a third line: kUpdate gives four
  // numbers, then three; kEntry gives five, then two.
  for (float PlayerRecord::*number : kStatNumbers) {
    line.number(p.*number);
    if (number == lastOnSecondLine) out += line.end();
  }
  // With kOneLine the loop has already ended the line at totalPoints, and another end() would add
  // an empty one.
  if (split != Split::kOneLine) out += line.end();
  return out;
}

}  // namespace league
