/*
 * Types scripted answers into the player entry form and checks the rows on the screen, the records
 * in session.players and the bytes of TMPLAYER. A test that gives too few keys stops with
 * KeysExhausted at the question it wants to look at; one that answers N runs through to the save.
 * The helpers build key strings and expected file lines, and the fixture puts rosters of a chosen
 * size on file. A stopped run is cut off before its own end, so several tests close the session's
 * channels before they start another.
 */
#include "players/player_entry.h"

#include "app/main_menu.h"
#include "league/gap_exchange_sort.h"
#include "menu/master_files.h"
#include "players/mlb_team_list.h"
#include "support/dialogue.h"
#include "support/fake_printer.h"
#include "support/scripted_keys.h"
#include "support/test_session.h"

namespace league::testing {
namespace {

const std::string kTerminator(kPlayerTerminatorLine);
const std::string kFirstListRow =
    "                                   1  ATLANTA BRAVES      2  BALTIMORE ORIOLES";
const std::string kLastListRow =
    "                                   25  TEXAS RANGERS      26  TORONTO BLUE JAYS";

const std::string kOwnerPrompt = "ENTER TEAM OWNER NUMBER: ";
const std::string kPositionPrompt = "ENTER POSITION (P,R,I): ";
const std::string kNamePrompt = "ENTER PLAYER NAME : ";
const std::string kTeamPrompt = "ENTER PLAYER TEAM NUMBER: ";
const std::string kMorePrompt = "DO YOU WANT TO ENTER MORE  (Y/N)? ";

// The keys of one record's form: owner, position, the name unless a pitching staff, team.
std::string form(const std::string& owner, const std::string& position, const std::string& name,
                 const std::string& team) {
  std::string keys = owner + "\r" + position + "\r";
  // The test is for the bare letter. A position that carries a refused answer in front, such as
  // "PR\rI", is neither P nor p, so the name is typed for it, as the form will ask.
  if (position != "P" && position != "p") keys += name + "\r";
  return keys + team + "\r";
}
// A batter of owner 3 on team 5, the more-question answered.
std::string batter(const std::string& name, const std::string& more) {
  return form("3", "R", name, "5") + more + "\r";
}
// The entry split puts five totals on the second line and two on the third. The form asks for no
// totals, so a new player has seven zeros.
std::string batterLines(const std::string& name) {
  return "3,\"R\",\"" + name + "\",\"CHICAGO CUBS\"\r\n0,0,0,0,0\r\n0,0\r\n";
}

// A row where a prompt was answered twice: the second answer typed over the first.
std::string retyped(const std::string& prompt, const std::string& refused,
                    const std::string& accepted) {
  // With the owner prompt, refused "21" and accepted "4", the row reads "ENTER TEAM OWNER NUMBER:
  // 41": the 4 covers the 2 and the 1 stays. An empty refused answer leaves the prompt alone, and
  // the whole string is replaced.
  std::string r = prompt + refused;
  r.replace(0, std::min(r.size(), prompt.size() + accepted.size()), prompt + accepted);
  // A refused answer of 255 characters runs on to the rows below, so the row is cut at its width.
  // Trailing blanks go next, since row() does not return them: refused "P " then "I" leaves "I ".
  r = r.substr(0, kColumns);
  r.erase(r.find_last_not_of(' ') + 1);
  return r;
}

class PlayerEntry : public DialogueTest {
 protected:
  // The menu leaves yellow on blue and its own cursor shape.
  void SetUp() override {
    console.setColours(kYellow, kBlue);
    console.setCursorShape(1, 25);
  }
  // n players on file, written by an update (the other split), in team order.
  std::string playersOnFile(int n) {
    PlayerTable t;
    // The remainders keep owners in 1 to 20 and teams in 1 to 26 whatever the size: player 1 has
    // owner 2 and team 2, player 20 has owner 1, player 26 has team 1.
    for (int i = 1; i <= n; ++i)
      t[i] = PlayerRecord{static_cast<float>(i % 20 + 1),
                          "R",
                          "PLAYER " + std::to_string(i),
                          std::string(MlbTeamList::team(i % 26 + 1)),
                          1,
                          2,
                          3,
                          4,
                          5,
                          6,
                          7};
    GapExchangeSort(
        t, n, [](const PlayerRecord& p) -> const std::string& { return p.mlbTeam; },
        Order::kAscending);
    std::string bytes = playerFileBytes(t, n, Split::kUpdate);
    dir.write("TMPLAYER", bytes);
    // The file on disk ends with the terminator, but the string returned is without it, so a
    // caller can write a cut file or add the terminator back.
    return bytes.substr(0, bytes.size() - kTerminator.size());
  }
  // Loads the file written and checks it holds n players in team order.
  void expectSortedRoster(int n) {
    ASSERT_EQ(loadPlayers(session), n);
    for (int slot = 2; slot <= n; ++slot)
      EXPECT_FALSE(keyLess(session.players[slot].mlbTeam, session.players[slot - 1].mlbTeam))
          << slot;
  }
};

TEST_F(PlayerEntry, TheFormAfterANewYear) {
  startEmptyLeague();
  console.writeAt(24, 1, "LEFT BY THE MENU");
  EXPECT_THROW(enterPlayers(session), KeysExhausted);
  EXPECT_EQ(row(1), kFirstListRow);
  EXPECT_EQ(row(13), kLastListRow);
  EXPECT_EQ(row(5).substr(0, 12), "RECORD #  1 ");
  EXPECT_EQ(text(5, 11, 1), "1");
  EXPECT_EQ(row(14), "");
  EXPECT_EQ(row(15), "ENTER TEAM OWNER NUMBER:");
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(console.screen().cursorRow(), 15);
  EXPECT_EQ(console.screen().cursorColumn(), 26);
  EXPECT_TRUE(console.screen().cursorVisible());
  EXPECT_EQ(console.screen().cursorStartLine(), 2);
  EXPECT_EQ(console.screen().cursorEndLine(), 28);
  EXPECT_EQ(cell(15, 1), (Cell{'E', kYellow, kBlue}));
  EXPECT_EQ(cell(1, 36), (Cell{'1', kYellow, kBlue}));
}

TEST_F(PlayerEntry, OneBatterOnTheForm) {
  startEmptyLeague();
  keys.type(form("3", "R", "JONES, BOB", "5"));
  EXPECT_THROW(enterPlayers(session), KeysExhausted);
  EXPECT_EQ(row(15), "ENTER TEAM OWNER NUMBER: 3");
  EXPECT_EQ(row(16), "ENTER POSITION (P,R,I): R");
  EXPECT_EQ(row(17), "ENTER PLAYER NAME : JONES, BOB");
  EXPECT_EQ(row(18), "ENTER PLAYER TEAM NUMBER: 5");
  EXPECT_EQ(row(19), "TEAM NAME IS :CHICAGO CUBS");
  EXPECT_EQ(row(20), "");
  EXPECT_EQ(text(23, 1, 34), kMorePrompt);
  EXPECT_EQ(console.screen().cursorColumn(), 35);
  // The answer ends at the comma: row 17 keeps JONES, BOB as it was typed, while the record gets
  // JONES.
  EXPECT_EQ(session.players[1], (PlayerRecord{3, "R", "JONES", "CHICAGO CUBS"}));
}

TEST_F(PlayerEntry, APitchingStaffIsNamedWithoutAQuestion) {
  for (const char* code : {"P", "p"}) {
    startEmptyLeague();
    keys.type(std::string("7\r") + code + "\r26\r");
    EXPECT_THROW(enterPlayers(session), KeysExhausted);
    EXPECT_EQ(row(16), std::string("ENTER POSITION (P,R,I): ") + code);
    EXPECT_EQ(row(17), "PLAYER NAME IS : PITCHING STAFF");
    EXPECT_EQ(row(18), "ENTER PLAYER TEAM NUMBER: 26");
    EXPECT_EQ(row(19), "TEAM NAME IS :TORONTO BLUE JAYS");
    EXPECT_EQ(session.players[1], (PlayerRecord{7, "P", "PITCHING STAFF", "TORONTO BLUE JAYS"}));
    session.channels.closeAll();
  }
}

// Every answer the form refuses: the same prompt is asked again at its own place, without a
// message, and the answer typed next is the one stored.
TEST_F(PlayerEntry, RefusedAnswersAreAskedAgainInPlace) {
  enum Field { kOwner, kPosition, kTeam };
  struct Case {
    Field field;
    std::string refused;
  };
  const std::string longest(255, '9');
  // The limits are held against the number typed, before any rounding: owner 20.0001 and team 26.5
  // are refused, although 26.5 would round to the even 26. &H15 is 21 in hexadecimal. A position
  // must be one letter with nothing behind it, so "P " is refused.
  const std::vector<Case> cases = {
      {kOwner, "0"},
      {kOwner, "21"},
      {kOwner, "-3"},
      {kOwner, "20.5"},
      {kOwner, "20.0001"},
      {kOwner, "0.99"},
      {kOwner, "ABC"},
      {kOwner, ""},
      {kOwner, "1E39"},
      {kOwner, "-1E39"},
      {kOwner, "&H15"},
      {kOwner, longest},
      {kPosition, "x"},
      {kPosition, "PR"},
      {kPosition, ""},
      {kPosition, "P "},
      {kPosition, "\"\""},
      {kPosition, "RR"},
      {kPosition, "PITCHING STAFF"},
      {kTeam, "0"},
      {kTeam, "27"},
      {kTeam, "26.5"},
      {kTeam, "0.5"},
      {kTeam, "-1"},
      {kTeam, "ABC"},
      {kTeam, ""},
      {kTeam, "1E39"},
      {kTeam, longest},
  };
  for (const Case& c : cases) {
    startEmptyLeague();
    std::string owner = "4", position = "I", team = "12";
    // The reference picks the field under test, and the refused answer goes in front of its good
    // one: owner "4" becomes "21\r4". The other two fields are answered once.
    std::string& answered = c.field == kOwner ? owner : c.field == kPosition ? position : team;
    answered = c.refused + "\r" + answered;
    keys.type(form(owner, position, "SMITH", team));
    EXPECT_THROW(enterPlayers(session), KeysExhausted) << c.refused;
    session.channels.closeAll();
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(session.players[1], (PlayerRecord{4, "I", "SMITH", "L.A. DODGERS"})) << c.refused;
    switch (c.field) {
      case kOwner:
        EXPECT_EQ(row(15), retyped(kOwnerPrompt, c.refused, "4")) << c.refused;
        break;
      case kPosition:
        EXPECT_EQ(row(16), retyped(kPositionPrompt, c.refused, "I")) << c.refused;
        EXPECT_EQ(row(17), "ENTER PLAYER NAME : SMITH") << c.refused;
        break;
      case kTeam:
        EXPECT_EQ(row(18), retyped(kTeamPrompt, c.refused, "12")) << c.refused;
        break;
    }
    // Compares 26 characters because the 255 digits refused as a team number do not fit behind the
    // 26-character prompt: 54 stand on row 18 and the other 201 start on row 19, where some remain
    // behind the team's name.
    EXPECT_EQ(row(19).substr(0, 26), "TEAM NAME IS :L.A. DODGERS") << c.refused;
    EXPECT_EQ(text(23, 1, 34), kMorePrompt) << c.refused;
    if (c.refused.size() < 20) {
      for (int r : {14, 20, 21, 22, 24}) EXPECT_EQ(row(r), "") << c.refused << " row " << r;
    }
  }
}

TEST_F(PlayerEntry, AcceptedAnswersAndWhatIsStored) {
  struct Case {
    std::string owner, position, team;
    PlayerRecord stored;
  };
  // Owners are stored as typed, 1.5 staying 1.5, while a team number is rounded with halves going
  // to the even team: 2.5 gives 2, 3.5 gives 4, 25.5 gives 26, and 24.6 gives 25. &H14 and 2E1 are
  // both 20. Leading blanks and quotes are dropped, a comma ends the answer, and letters behind a
  // number are ignored.
  const std::vector<Case> cases = {
      {"1", "R", "1", {1, "R", "ZED", "ATLANTA BRAVES"}},
      {"20", "r", "26", {20, "R", "ZED", "TORONTO BLUE JAYS"}},
      {"1.5", "I", "2.5", {1.5f, "I", "ZED", "BALTIMORE ORIOLES"}},
      {" 7", "i", "3.5", {7, "I", "ZED", "CALIFORNIA ANGELS"}},
      {"&H14", " R", "25.5", {20, "R", "ZED", "TORONTO BLUE JAYS"}},
      {"2E1", "\"R\"", "21", {20, "R", "ZED", "ST.LOUIS CARDS"}},
      {"19.999", "R,I", "1.4", {19.999f, "R", "ZED", "ATLANTA BRAVES"}},
      {"5ABC", " p", "24.6XYZ", {5, "P", "PITCHING STAFF", "TEXAS RANGERS"}},
  };
  for (const Case& c : cases) {
    startEmptyLeague();
    // A pitching staff's name is not asked: the answer " p" reads as "p".
    const bool staff = c.stored.positionCode == "P";
    // form() would add a name for " p", which it does not know as P, so the keys are built here
    // from the code expected in the record.
    keys.type(c.owner + "\r" + c.position + "\r" + (staff ? "" : "ZED\r") + c.team + "\rN\r");
    enterPlayers(session);
    EXPECT_TRUE(keys.empty()) << c.owner;
    EXPECT_EQ(session.players[1], c.stored) << c.owner;
    EXPECT_EQ(loadPlayers(session), 1);
    EXPECT_EQ(session.players[1], c.stored) << "read back from the file, " << c.owner;
  }
}

TEST_F(PlayerEntry, AnEmptyNameIsStoredEmpty) {
  startEmptyLeague();
  keys.type(form("2", "R", "", "16") + "N\r");
  enterPlayers(session);
  EXPECT_EQ(dir.read("TMPLAYER"),
            "2,\"R\",\"\",\"N.Y. METS\"\r\n0,0,0,0,0\r\n0,0\r\n" + kTerminator);
}

TEST_F(PlayerEntry, OnlyNEndsEntry) {
  struct Case {
    const char* answer;
    bool ends;
  };
  // A leading blank is dropped and a comma ends the answer, so " N" and "N,O" count as N. A
  // trailing blank is kept, so "N " does not, and an empty answer goes on to the next record.
  const Case cases[] = {
      {"N", true},  {"n", true},   {" N", true}, {"N,O", true}, {"Y", false},
      {"y", false}, {"NO", false}, {"", false},  {"N ", false}, {"X", false},
  };
  for (const Case& c : cases) {
    startEmptyLeague();
    keys.type(batter("A", c.answer));
    if (!c.ends) keys.type(batter("B", "N"));
    enterPlayers(session);
    EXPECT_TRUE(keys.empty()) << c.answer;
    EXPECT_EQ(dir.read("TMPLAYER"),
              batterLines("A") + (c.ends ? "" : batterLines("B")) + kTerminator)
        << c.answer;
  }
}

TEST_F(PlayerEntry, TheNextRecordIsAskedOnTheBlankedForm) {
  startEmptyLeague();
  // Sixty characters behind the 20-character prompt fill row 17 to column 80. The next form blanks
  // columns 1 to 49 of its rows, so 31 letters are left in columns 50 to 80.
  const std::string name(60, 'N');
  // A team answer long enough to wrap onto row 20; the number before the letters counts.
  keys.type(form("3", "R", name, "5" + std::string(149, 'X')) + "YES, ONE MORE PLEASE\r");
  EXPECT_THROW(enterPlayers(session), KeysExhausted);
  EXPECT_EQ(dir.read("TMPLAYER"), kTerminator) << "nothing is written before entry ends";
  EXPECT_EQ(row(5).substr(0, 12), "RECORD #  2 ");
  EXPECT_EQ(row(1), kFirstListRow);
  EXPECT_EQ(row(13), kLastListRow);
  EXPECT_EQ(row(15), "ENTER TEAM OWNER NUMBER:");
  EXPECT_EQ(row(16), "");
  EXPECT_EQ(row(17), std::string(49, ' ') + std::string(31, 'N'));
  EXPECT_EQ(row(18), std::string(49, ' ') + std::string(31, 'X'));
  EXPECT_EQ(row(19), std::string(49, ' ') + std::string(31, 'X'));
  EXPECT_EQ(row(20), "");
  // The 34-character prompt and the 20 characters of the answer end in column 54, so blanking up
  // to column 49 leaves the last five.
  EXPECT_EQ(row(23), std::string(49, ' ') + "LEASE");
  EXPECT_EQ(cell(20, 1).bg, kBlue);
  EXPECT_EQ(session.players[1].mlbTeam, "CHICAGO CUBS");
}

TEST_F(PlayerEntry, RecordNumbersContinueBehindThePlayersOnFile) {
  struct Case {
    int onFile;
    const char* shown;
  };
  for (const Case& c : {Case{10, "RECORD #  11 "}, Case{99, "RECORD #  100 "}}) {
    playersOnFile(c.onFile);
    EXPECT_THROW(enterPlayers(session), KeysExhausted);
    EXPECT_EQ(row(5).substr(0, std::string(c.shown).size()), c.shown);
    session.channels.closeAll();
  }
}

TEST_F(PlayerEntry, TheSavedFileIsSortedByTeamWithTheEntrySplit) {
  dir.write("TMPLAYER",
            "1,\"R\",\"OLD BOSTON\",\"BOSTON RED SOX\"\r\n1,2,3,4\r\n5,6,7\r\n"
            "2,\"P\",\"PITCHING STAFF\",\"TEXAS RANGERS\"\r\n8,9,0,0\r\n10,11,12\r\n" +
                kTerminator);
  keys.type(form("3", "R", "NEW SEATTLE", "24") + "Y\r" + form("4", "P", "", "21") + "\r" +
            form("5", "I", "NEW ATLANTA", "1") + "N\r");
  enterPlayers(session);
  EXPECT_TRUE(keys.empty());
  // The old records come in with four totals and three and go out with five and two, the values in
  // the same order: 1,2,3,4 and 5,6,7 become 1,2,3,4,5 and 6,7. They are sorted in among the new
  // ones by team name, SEATTLE before ST.LOUIS.
  EXPECT_EQ(dir.read("TMPLAYER"),
            "5,\"I\",\"NEW ATLANTA\",\"ATLANTA BRAVES\"\r\n0,0,0,0,0\r\n0,0\r\n"
            "1,\"R\",\"OLD BOSTON\",\"BOSTON RED SOX\"\r\n1,2,3,4,5\r\n6,7\r\n"
            "3,\"R\",\"NEW SEATTLE\",\"SEATTLE MARINERS\"\r\n0,0,0,0,0\r\n0,0\r\n"
            "4,\"P\",\"PITCHING STAFF\",\"ST.LOUIS CARDS\"\r\n0,0,0,0,0\r\n0,0\r\n"
            "2,\"P\",\"PITCHING STAFF\",\"TEXAS RANGERS\"\r\n8,9,0,0,10\r\n11,12\r\n" +
                kTerminator);
  for (int r = 1; r <= kRows; ++r) EXPECT_EQ(row(r), "") << "cleared at the end, row " << r;
  EXPECT_FALSE(session.channels.isOpen(kPlayerMaster));
}

TEST_F(PlayerEntry, OneHundredNinetyEightPlayersGrowToTwoHundredAndEntryEndsThere) {
  playersOnFile(198);
  keys.type(batter("ONE NINETY NINE", "Y") + batter("TWO HUNDRED", "Y"));
  enterPlayers(session);
  // The Y after record 200 is taken, so the question is still asked there, but no further form
  // reads a key.
  EXPECT_TRUE(keys.empty()) << "no form after record 200";
  expectSortedRoster(200);
  int found = 0;
  for (int slot = 1; slot <= 200; ++slot)
    if (session.players[slot].playerName == "ONE NINETY NINE" ||
        session.players[slot].playerName == "TWO HUNDRED")
      ++found;
  EXPECT_EQ(found, 2);
}

// A roster holds 200 players: with 199 on file the 200th can still be entered.
TEST_F(PlayerEntry, OneHundredNinetyNinePlayersTakeExactlyOneMore) {
  playersOnFile(199);
  EXPECT_THROW(enterPlayers(session), KeysExhausted);
  EXPECT_EQ(row(5).substr(0, 14), "RECORD #  200 ");
  session.channels.closeAll();

  keys.type(batter("LAST", "Y"));
  enterPlayers(session);
  EXPECT_TRUE(keys.empty());
  expectSortedRoster(200);
  EXPECT_NE(dir.read("TMPLAYER")->find(batterLines("LAST")), std::string::npos);
}

TEST_F(PlayerEntry, TwoHundredPlayersOnFileShowTheFullFileScreen) {
  // A full table of 200 ends the load by itself, so the file is accepted with or without its
  // terminator line and is expected back byte for byte.
  for (bool terminator : {true, false}) {
    std::string old = playersOnFile(200);
    if (terminator) old += kTerminator;
    dir.write("TMPLAYER", old);
    keys.type("3\r");
    enterPlayers(session);
    EXPECT_TRUE(keys.empty()) << "the answer to the full-file screen, no form";
    EXPECT_EQ(row(10), "   FILE FULL UPDATE FILE ONLY");
    EXPECT_EQ(row(11), "PRESS ENTER TO CONTINUE 3");
    EXPECT_EQ(dir.read("TMPLAYER"), old);
    EXPECT_FALSE(session.channels.isOpen(kPlayerMaster));
  }
}

TEST_F(PlayerEntry, FromTheMainMenu) {
  startEmptyLeague();
  keys.type("3\r" + batter("A", "N") + "9\r");
  runMainMenu(session);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(dir.read("TMPLAYER"), batterLines("A") + kTerminator);
}

TEST_F(PlayerEntry, ABrokenOrMissingFileGoesToTheTrapAndNothingChanges) {
  keys.type("3\r");
  EXPECT_THROW(runMainMenu(session), KeysExhausted);
  EXPECT_EQ(row(10), "         THERE ARE NO FILES") << dump();
  EXPECT_TRUE(dir.listing().empty());

  // Three records with no terminator behind them stop the load with an error, unlike the full 200
  // above, and the file is left as it was.
  const std::string cut = playersOnFile(3);  // without its terminator
  dir.write("TMPLAYER", cut);
  keys.type("~F3\r");
  EXPECT_THROW(runMainMenu(session), KeysExhausted);
  EXPECT_EQ(row(10), "              ERROR NUMBER IS : 62") << dump();
  EXPECT_EQ(dir.read("TMPLAYER"), cut);
}

// The loading message is replaced by the team list before any key is read, so it has to reach
// the terminal by itself.
TEST(PlayerEntryOnTheTerminal, TheLoadingMessageIsShown) {
  TempDir dir;
  dir.write("TMPLAYER", kPlayerTerminatorLine);
  struct Watch : Display {
    std::vector<std::string> rowTen;
    void show(const Screen& s) override { rowTen.push_back(s.rowText(10)); }
  };
  PosixFileStore files(dir.path());
  TestSession<ScriptedKeys, Watch> t(files);
  const Watch& watch = t.display;
  EXPECT_THROW(enterPlayers(t.session), KeysExhausted);
  ASSERT_FALSE(watch.rowTen.empty());
  EXPECT_EQ(watch.rowTen.front().find_first_not_of(' '), 24u) << watch.rowTen.front();
  EXPECT_EQ(watch.rowTen.front().substr(24, 13), "READING FILES");
}

TEST_F(PlayerEntry, AFailedSaveKeepsTheRosterOnFile) {
  const std::string old = playersOnFile(3) + kTerminator;
  entryLoadPlayers(session);
  const int loadCalls = files.calls();
  keys.type(batter("NEW", "N"));
  enterPlayers(session);
  // The counter has run through the load twice, once alone and once inside enterPlayers, so taking
  // both away leaves the calls of the save. If the load made 4 calls and the total were 13, the
  // save would have made 5.
  const int saveCalls = files.calls() - 2 * loadCalls;
  ASSERT_GT(saveCalls, 0);
  for (int errorNumber : {kErrDiskFull, kErrWriteProtected, kErrDiskNotReady}) {
    // Fails the calls of the save one after another; the load's calls come first in a run and are
    // skipped.
    for (int n = loadCalls + 1; n <= loadCalls + saveCalls; ++n) {
      dir.write("TMPLAYER", old);
      files.failCall(n, errorNumber);
      keys.type("3\r" + batter("NEW", "N"));
      EXPECT_THROW(runMainMenu(session), KeysExhausted);
      EXPECT_EQ(text(14, 10, 25), "PRESS ANY KEY TO CONTINUE") << "call " << n << "\n" << dump();
      EXPECT_EQ(dir.read("TMPLAYER"), old) << "call " << n;
      EXPECT_EQ(dir.listing(), std::vector<std::string>{"TMPLAYER"});
      files.clearFaults();
      keys.type("~F");
    }
  }
}

TEST_F(PlayerEntry, LongestAnswersNeitherStopNorBreakTheForm) {
  startEmptyLeague();
  const std::string longest(255, 'L');
  // The owner question reads 255 ones as a number far out of range; the more-question's answer
  // wraps past row 24 and scrolls the screen.
  keys.type(std::string(255, '1') + "\r" + form("2", "R", longest + "MORE", "3") + "Y" +
            std::string(254, 'Y') + "\r" + batter("B", "N"));
  enterPlayers(session);
  EXPECT_TRUE(keys.empty());
  // The name typed had 259 characters. The record gets the first 255, and MORE is dropped instead
  // of answering the team question, which takes the 3.
  EXPECT_EQ(dir.read("TMPLAYER"), "2,\"R\",\"" + longest +
                                      "\",\"BOSTON RED SOX\"\r\n0,0,0,0,0\r\n0,0\r\n" +
                                      batterLines("B") + kTerminator);
}

}  // namespace
}  // namespace league::testing
