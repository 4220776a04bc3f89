// The record text format of every data file: texts in double quotes, numbers in the file
// form, commas between fields, CR LF at line ends. Reading goes field by field and pays no
// attention to lines, so a record may be spread over several lines or joined into one.
#pragma once

#include <string>
#include <string_view>

#include "league/records.h"

namespace league {

inline constexpr int kMaxFieldLength = 255;
inline constexpr char kEndOfFileMark = 26;

// Reads fields from the bytes of one file. A character 26 ends the file. Reading a field at
// the end of the file raises error 62.
class RecordReader {
 public:
  explicit RecordReader(std::string bytes);

  float readNumber();
  std::string readText();

 private:
  void startField();
  void skipSeparators();
  bool atEnd() const { return pos_ >= bytes_.size(); }

  std::string bytes_;
  std::size_t pos_ = 0;
};

// Builds the lines of a file, field by field. A double quote inside a text would end the
// field when the file is read back, so it is stored as an apostrophe.
class RecordLine {
 public:
  RecordLine& number(float x);
  RecordLine& text(std::string_view s);
  // The fields so far, separated by commas, ended by CR LF.
  std::string end();

 private:
  void separate();
  std::string line_;
  bool first_ = true;
};

// Where a player record's seven numbers break between its second and third line.
enum class Split {
  kEntry,    // runs, hits, rbi, homeRuns, walks / atBatsOrStrikeouts, totalPoints
  kUpdate,   // runs, hits, rbi, homeRuns / walks, atBatsOrStrikeouts, totalPoints
  kOneLine,  // all seven on the second line, as a stats entry has them
};

OwnerRecord readOwnerRecord(RecordReader& file);
PlayerRecord readPlayerRecord(RecordReader& file);

std::string ownerRecordLine(const OwnerRecord& owner);
std::string playerRecordLines(const PlayerRecord& player, Split split);

inline constexpr std::string_view kOwnerTerminatorLine = "0,\"\",\"\",\"\",0\r\n";
inline constexpr std::string_view kPlayerTerminatorLine = "0,\"\",\"\",\"\",0,0,0,0,0,0,0\r\n";

}  // namespace league
