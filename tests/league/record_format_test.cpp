/*
 * Checks how owner and player records become lines of text and how RecordReader turns such text
 * back into fields. Writing is strict about quotes, commas and line ends, while reading is
 * lenient: it takes fields one after another wherever the lines break. A reader keeps its place
 * between calls, so several records can be read in sequence from one string.
 */
#include "league/record_format.h"

#include <gtest/gtest.h>

#include "menu/master_files.h"

namespace league {
namespace {

OwnerRecord owner(float team, std::string name, std::string phone, std::string teamName,
                  float points) {
  return OwnerRecord{team, std::move(name), std::move(phone), std::move(teamName), points};
}

// The seven figures are all different, so two swapped fields would show, and the last is negative
// to cover the sign.
PlayerRecord player() {
  return PlayerRecord{3, "R", "JONES, BOB", "BOSTON RED SOX", 1, 2, 3, 4, 5, 6, -7};
}

TEST(RecordFormat, OwnerLine) {
  EXPECT_EQ(ownerRecordLine(owner(1, "SMITH", "555-1212", "THE SLUGGERS", 12.5f)),
            "1,\"SMITH\",\"555-1212\",\"THE SLUGGERS\",12.5\r\n");
}

// The split decides where the figures break: five and two for kEntry, four and three for kUpdate.
TEST(RecordFormat, PlayerLinesWithBothSplits) {
  EXPECT_EQ(playerRecordLines(player(), Split::kEntry),
            "3,\"R\",\"JONES, BOB\",\"BOSTON RED SOX\"\r\n1,2,3,4,5\r\n6,-7\r\n");
  EXPECT_EQ(playerRecordLines(player(), Split::kUpdate),
            "3,\"R\",\"JONES, BOB\",\"BOSTON RED SOX\"\r\n1,2,3,4\r\n5,6,-7\r\n");
}

// A double quote would end the quoted field early. The replacement is one-way: reading gives the
// apostrophe, not the original quote.
TEST(RecordFormat, DoubleQuoteInATextIsStoredAsAnApostrophe) {
  OwnerRecord o = owner(2, "O\"BRIEN", "", "\"", 0);
  EXPECT_EQ(ownerRecordLine(o), "2,\"O'BRIEN\",\"\",\"'\",0\r\n");
  RecordReader in(ownerRecordLine(o));
  EXPECT_EQ(readOwnerRecord(in).ownerName, "O'BRIEN");
}

TEST(RecordFormat, RoundTripKeepsEveryField) {
  OwnerRecord o = owner(20, "  LEADING, AND TRAILING  ", "(555) 1212", "", -0.1f);
  PlayerRecord p = player();
  // This number needs eight significant digits, so rounding to seven would lose the half.
  p.totalPoints = 1234568.5f;
  for (Split split : {Split::kEntry, Split::kUpdate}) {
    // The player follows directly after the owner, so reading the owner must stop exactly at the
    // end of its last field.
    RecordReader in(ownerRecordLine(o) + playerRecordLines(p, split));
    EXPECT_EQ(readOwnerRecord(in), o);
    EXPECT_EQ(readPlayerRecord(in), p);
  }
}

TEST(RecordFormat, LineBreaksAnywhereReadTheSame) {
  const PlayerRecord expected = player();
  // In the third form a comma followed by a line end counts as one separator, not as an empty
  // field between 5 and 6. Other forms separate the figures by spaces or leave some texts
  // unquoted.
  for (const char* bytes : {
           "3,\"R\",\"JONES, BOB\",\"BOSTON RED SOX\",1,2,3,4,5,6,-7\r\n",
           "3\r\n\"R\"\r\n\"JONES, BOB\"\r\n\"BOSTON RED SOX\"\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n-7",
           "3,\"R\",\"JONES, BOB\",\"BOSTON RED SOX\"\n1,2,3,4,5,\n6,-7\n",
           "  3 , \"R\"  ,\"JONES, BOB\",\"BOSTON RED SOX\"\r\n1 2 3 4 5 6 -7",
           "3,R,\"JONES, BOB\",BOSTON RED SOX\r\n1,2,3,4,5\r\n6,-7\r\n",
       }) {
    RecordReader in(bytes);
    try {
      EXPECT_EQ(readPlayerRecord(in), expected) << bytes;
    } catch (const LeagueError& e) {
      ADD_FAILURE() << "error " << e.number << " for " << bytes;
    }
  }
}

TEST(RecordFormat, QuotedTextHoldsCommasAndLineEnds) {
  RecordReader in("\"A,\r\nB\",\"C\"");
  EXPECT_EQ(in.readText(), "A,\r\nB");
  EXPECT_EQ(in.readText(), "C");
}

TEST(RecordFormat, NumbersWrittenByAnotherProgram) {
  // Text that is no number reads as 0, &H10 is hexadecimal 16, and -.5E1 is -5.
  RecordReader in("007,7.0,ABC,&H10,-.5E1\r\n");
  EXPECT_EQ(in.readNumber(), 7);
  EXPECT_EQ(in.readNumber(), 7);
  EXPECT_EQ(in.readNumber(), 0);
  EXPECT_EQ(in.readNumber(), 16);
  EXPECT_EQ(in.readNumber(), -5);
}

TEST(RecordFormat, ReadingPastTheEndRaises62) {
  // The last input has enough fields for an owner, but the 0x1A byte after the second one ends the
  // file there.
  for (const char* bytes : {"", "   ", "\x1a", "1,\"A\"\x1a,\"B\",\"C\",0"}) {
    RecordReader in(bytes);
    try {
      readOwnerRecord(in);
      ADD_FAILURE() << "no error for " << bytes;
    } catch (const LeagueError& e) {
      EXPECT_EQ(e.number, kErrPastEndOfFile);
    }
  }
}

TEST(RecordFormat, UnclosedQuoteRunsToTheEndOfTheFile) {
  RecordReader in("\"NO END\r\n");
  EXPECT_EQ(in.readText(), "NO END\r\n");
  EXPECT_THROW(in.readText(), LeagueError);
}

TEST(RecordFormat, FieldsStopAt255Characters) {
  // A field cut at 255 characters leaves its rest as the next field: 300 letters give 255 and then
  // 45. The number has 256 digits, so its final 2 is read as a number of its own before the 7.
  RecordReader in(std::string(300, 'A') + ",B," + std::string(254, '9') + "12,7");
  EXPECT_EQ(in.readText(), std::string(255, 'A'));
  EXPECT_EQ(in.readText(), std::string(45, 'A'));
  EXPECT_EQ(in.readText(), "B");
  in.readNumber();
  EXPECT_EQ(in.readNumber(), 2);
  EXPECT_EQ(in.readNumber(), 7);
}

}  // namespace
}  // namespace league
