/*
 * Runs the file-full screen, the no-records screens and the save of the player table, with the
 * operator's keys scripted and the result read back from the screen, the channels and the bytes of
 * TMPLAYER. Keys are queued before the function under test is called; when it wants one more than
 * the script holds, KeysExhausted is thrown, and that is how a test shows that a screen is still
 * waiting. The save tests fill session.players first, then compare the whole file, so the order of
 * the records, the line breaks and the closing terminator record are all checked together.
 */
#include "menu/message_screens.h"

#include "menu/master_files.h"
#include "support/dialogue.h"

namespace league::testing {
namespace {

// The colours are set to known values before each test because the cell checks compare foreground
// and background as well as the character.
class MessageScreens : public DialogueTest {
 protected:
  void SetUp() override { console.setColours(kYellow, kBlue); }
};

TEST_F(MessageScreens, FileFullShowsItsTwoLinesAndClosesBothMasterFiles) {
  startEmptyLeague();
  // The stats file is there to be a third open channel: the screen has to close the two master
  // files and leave this one open.
  dir.write("TMSTATS.TMP", "");
  session.channels.openForReading(kOwnerMaster);
  session.channels.openForReading(kPlayerMaster);
  session.channels.openForReading(kStatsFile);
  keys.type("\r");
  showFileFull(session);
  EXPECT_EQ(row(10), "   FILE FULL UPDATE FILE ONLY");
  // row() gives the line without its trailing blanks, so text() is used with a fixed width: 23
  // characters of prompt and two blanks make 25.
  EXPECT_EQ(text(11, 1, 25), "PRESS ENTER TO CONTINUE  ");
  EXPECT_EQ(row(12), "");
  EXPECT_EQ(console.screen().cursorRow(), 12) << "the answer line ends with a new line";
  EXPECT_EQ(cell(10, 4), (Cell{'F', kYellow, kBlue}));
  EXPECT_FALSE(session.channels.isOpen(kOwnerMaster));
  EXPECT_FALSE(session.channels.isOpen(kPlayerMaster));
  EXPECT_TRUE(session.channels.isOpen(kStatsFile)) << "only the master files are the caller's";
}

TEST_F(MessageScreens, FileFullReturnsOnlyOnEnter) {
  // Other keys, special ones included, do not end the wait. The Enter comes last, so an empty
  // script afterwards means that the screen returned on it and no earlier.
  keys.type("NO  ~F\x1b~L\r");
  showFileFull(session);
  EXPECT_TRUE(keys.empty());

  // Keys without an Enter keep it waiting.
  keys.type("Y ~F");
  EXPECT_THROW(showFileFull(session), KeysExhausted);
}

TEST_F(MessageScreens, FileFullThrowsAwayAKeyTypedAhead) {
  // An Enter pressed before the screen came up does not end it...
  keys.typeAhead("\r");
  // The throw is the proof here: had the waiting Enter been accepted, the call would have returned
  // normally.
  EXPECT_THROW(showFileFull(session), KeysExhausted);

  // ...and a character typed ahead is not part of the answer shown.
  keys.typeAhead("X");
  keys.type("\r");
  showFileFull(session);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(row(11), "PRESS ENTER TO CONTINUE");

  // With nothing waiting, the first key the operator presses counts.
  keys.type("\r");
  showFileFull(session);
  EXPECT_TRUE(keys.empty());
}

TEST_F(MessageScreens, NoRecordsScreens) {
  struct Case {
    int option;
    std::vector<std::string> rows;  // rows 10 to 14
  };
  // Option 6 has an extra line about player stats, which moves the prompt from row 12 to row 13;
  // the unused rows are listed as empty so that a stray line is noticed.
  const std::vector<Case> cases = {
      {2,
       {"         THERE ARE NO RECORDS", "         PLEASE USE OPTION 2 IN MAIN MENU",
        "         HIT ANY KEY TO RETURN TO MAIN MENU", "", ""}},
      {3,
       {"         THERE ARE NO RECORDS", "         PLEASE USE OPTION 3 IN MAIN MENU",
        "         HIT ANY KEY TO RETURN TO MAIN MENU", "", ""}},
      {6,
       {"         THERE ARE NO RECORDS", "         PLEASE USE OPTION 6 IN MAIN MENU",
        "       YOU HAVE TO ENTER PLAYER STATS FIRST",
        "         HIT ANY KEY TO RETURN TO MAIN MENU", ""}},
  };
  for (const Case& c : cases) {
    // Row 1 is outside the rows the message uses, so this text can disappear only through a clear
    // of the screen.
    console.writeAt(1, 1, "LEFT OVER");
    keys.type("\r");
    showNoRecords(session, c.option);
    EXPECT_TRUE(keys.empty()) << c.option;
    EXPECT_EQ(row(1), "") << "the screen is cleared first";
    for (int r = 10; r <= 14; ++r) EXPECT_EQ(row(r), c.rows[r - 10]) << c.option << " row " << r;
    const int last = c.option == 6 ? 13 : 12;
    EXPECT_EQ(text(last, 10, 35), "HIT ANY KEY TO RETURN TO MAIN MENU ");
    EXPECT_EQ(cell(last, 10), (Cell{'H', kYellow, kBlue}));
    EXPECT_EQ(console.screen().cursorRow(), last + 1);
  }
}

TEST_F(MessageScreens, NoRecordsReturnsOnAnySingleKey) {
  for (const char* key : {"\r", " ", "x", "~F", "\x1b", "\b"}) {
    // The Z behind the key under test measures how much is consumed: with one key used, one is
    // left. waitKey() then takes the Z, so the next round starts with an empty script.
    keys.type(std::string(key) + "Z");
    showNoRecords(session, 3);
    EXPECT_EQ(keys.left(), 1u) << "exactly one key is used for " << key;
    keys.waitKey();
  }
}

TEST_F(MessageScreens, NoRecordsShowsInTheColoursInForce) {
  console.setColours(kLightRed, kBlue);
  keys.type(" ");
  showNoRecords(session, 2);
  EXPECT_EQ(cell(10, 10), (Cell{'T', kLightRed, kBlue}));
  // A blank cell far from the message has the new colours too, so the clear itself must use the
  // colours in force.
  EXPECT_EQ(cell(1, 1), (Cell{' ', kLightRed, kBlue}));
}

// Two players of one team, the first on file: the sort must put a team's players together.
PlayerTable unsortedRoster() {
  // Slots count from 1. By team the order becomes ATLANTA, N.Y., TEXAS, which is owners 1, 2, 3.
  // The comma in SMITH, JOE shows that names are written in quotes, and -2.5 covers a negative
  // fraction.
  PlayerTable t;
  t[1] = PlayerRecord{3, "R", "JONES", "TEXAS RANGERS", 1, 2, 3, 4, 5, 6, 7};
  t[2] = PlayerRecord{1, "P", "PITCHING STAFF", "ATLANTA BRAVES", 8, 9, 0, 0, 10, 11, 12};
  t[3] = PlayerRecord{2, "I", "SMITH, JOE", "N.Y. METS", 0, 0, 0, 0, 0, 0, -2.5f};
  return t;
}

TEST_F(MessageScreens, SortAndSaveWritesTheRosterByTeamInEitherSplit) {
  struct Case {
    Split split;
    std::string file;
  };
  // The split decides only where the seven numbers break: five and two for kEntry, four and three
  // for kUpdate. The terminator record is the same one line in both.
  const std::vector<Case> cases = {
      {Split::kEntry,
       "1,\"P\",\"PITCHING STAFF\",\"ATLANTA BRAVES\"\r\n8,9,0,0,10\r\n11,12\r\n"
       "2,\"I\",\"SMITH, JOE\",\"N.Y. METS\"\r\n0,0,0,0,0\r\n0,-2.5\r\n"
       "3,\"R\",\"JONES\",\"TEXAS RANGERS\"\r\n1,2,3,4,5\r\n6,7\r\n"
       "0,\"\",\"\",\"\",0,0,0,0,0,0,0\r\n"},
      {Split::kUpdate,
       "1,\"P\",\"PITCHING STAFF\",\"ATLANTA BRAVES\"\r\n8,9,0,0\r\n10,11,12\r\n"
       "2,\"I\",\"SMITH, JOE\",\"N.Y. METS\"\r\n0,0,0,0\r\n0,0,-2.5\r\n"
       "3,\"R\",\"JONES\",\"TEXAS RANGERS\"\r\n1,2,3,4\r\n5,6,7\r\n"
       "0,\"\",\"\",\"\",0,0,0,0,0,0,0\r\n"},
  };
  for (const Case& c : cases) {
    dir.write("TMPLAYER", "OLD");
    session.players = unsortedRoster();
    console.writeAt(3, 3, "LEFT OVER");
    sortAndSavePlayers(session, 3, c.split);
    EXPECT_EQ(dir.read("TMPLAYER"), c.file);
    for (int r = 1; r <= kRows; ++r) EXPECT_EQ(row(r), "") << "cleared on return, row " << r;
    EXPECT_FALSE(session.channels.isOpen(kPlayerMaster));
  }
}

TEST_F(MessageScreens, SortAndSaveOfOneRecord) {
  session.players[1] = PlayerRecord{4, "R", "ADAMS", "SEATTLE MARINERS", 1, 2, 3, 4, 5, 6, 7};
  sortAndSavePlayers(session, 1, Split::kEntry);
  EXPECT_EQ(dir.read("TMPLAYER"),
            "4,\"R\",\"ADAMS\",\"SEATTLE MARINERS\"\r\n1,2,3,4,5\r\n6,7\r\n"
            "0,\"\",\"\",\"\",0,0,0,0,0,0,0\r\n");
  sortAndSavePlayers(session, 1, Split::kUpdate);
  EXPECT_EQ(dir.read("TMPLAYER"),
            "4,\"R\",\"ADAMS\",\"SEATTLE MARINERS\"\r\n1,2,3,4\r\n5,6,7\r\n"
            "0,\"\",\"\",\"\",0,0,0,0,0,0,0\r\n");
}

TEST_F(MessageScreens, SortAndSaveLeavesSlotsAboveNAndSkipsEmptySlots) {
  session.players = unsortedRoster();
  session.players[2].ownerNumber = 0;  // sorts like any record, but is not written
  // Slot 4 lies above the count of 3. Its team would sort to the front if the slot were included,
  // so both the file and the slot itself would show it.
  session.players[4] = PlayerRecord{5, "R", "BEYOND", "ATLANTA BRAVES"};
  sortAndSavePlayers(session, 3, Split::kEntry);
  EXPECT_EQ(dir.read("TMPLAYER"),
            "2,\"I\",\"SMITH, JOE\",\"N.Y. METS\"\r\n0,0,0,0,0\r\n0,-2.5\r\n"
            "3,\"R\",\"JONES\",\"TEXAS RANGERS\"\r\n1,2,3,4,5\r\n6,7\r\n"
            "0,\"\",\"\",\"\",0,0,0,0,0,0,0\r\n");
  EXPECT_EQ(session.players[4].playerName, "BEYOND");
}

TEST_F(MessageScreens, SortAndSaveShowsItsMessageWhileWritingAndKeepsTheOldFileOnAFailure) {
  const std::string old = "1,\"R\",\"OLD\",\"ATLANTA BRAVES\"\r\n0,0,0,0,0\r\n0,0\r\n" +
                          std::string(kPlayerTerminatorLine);
  for (int errorNumber : {kErrDiskFull, kErrWriteProtected, kErrDiskNotReady}) {
    dir.write("TMPLAYER", old);
    session.players = unsortedRoster();
    // Each error number is provoked by its own fault: a limit on what can be written, a protected
    // disk, or a drive that is not ready.
    if (errorNumber == kErrDiskFull)
      files.failWritesAfter(10);
    else if (errorNumber == kErrWriteProtected)
      files.setWriteProtected(true);
    else
      files.setNotReady(true);
    try {
      sortAndSavePlayers(session, 3, Split::kEntry);
      ADD_FAILURE() << "no error " << errorNumber;
    } catch (const LeagueError& e) {
      EXPECT_EQ(e.number, errorNumber);
    }
    // A successful save clears the screen on return; a failing one leaves by the exception first,
    // so the message is still there to be checked.
    EXPECT_EQ(row(10), "         SORTING BY TEAM AND WRITING TO FILES") << errorNumber;
    session.channels.closeAll();
    files.clearFaults();
    EXPECT_EQ(dir.read("TMPLAYER"), old) << errorNumber;
    // The listing also proves that the failed save left no temporary file beside the old one.
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"TMPLAYER"}) << errorNumber;
  }
}

}  // namespace
}  // namespace league::testing
