/*
 * Types owners into the entry form and checks the form on the screen, the numbering, and the bytes
 * of OWNERMAS after entry ends. Entry loads the owners on file, asks for name, telephone and team
 * name of the next free number, and goes on until the operator answers N or team 20 is filled;
 * then the table is written in one go. To look at the form half way, a test lets the script run
 * out and catches KeysExhausted, then closes the channels before it calls entry again. The last
 * tests go through the main menu, whose trap turns a failed load or save into a screen.
 */
#include "owners/owner_entry.h"

#include "app/main_menu.h"
#include "menu/master_files.h"
#include "support/dialogue.h"
#include "support/fake_printer.h"
#include "support/scripted_keys.h"
#include "support/test_session.h"

namespace league::testing {
namespace {

// Held as a std::string so that expected files can be put together with +.
const std::string kTerminator(kOwnerTerminatorLine);

// The screen's form, rows 5 to 10, as the operator reads it.
const char* const kFormRows[] = {
    "   THIS IS FANTASY TEAM NUMBER:  1",
    "   ENTER OWNER NAME: SMITH",
    "   ENTER OWNER TELEPHONE #: 555-1212",
    "   ENTER FANTASY TEAM NAME: SLUGGERS",
    "",
    "   DO YOU WANT TO ENTER MORE  (Y/N)",
};

class OwnerEntry : public DialogueTest {
 protected:
  // The menu leaves yellow on blue and a tall cursor; owner entry changes neither.
  void SetUp() override {
    console.setColours(kYellow, kBlue);
    // The shape is set to 1 to 25 so that the form test can see that entry left it as it was.
    console.setCursorShape(1, 25);
  }
  // n owners on file, each with points of his own; the bytes without the terminator.
  std::string ownersOnFile(int n) {
    OwnerTable t;
    for (int i = 1; i <= n; ++i)
      t[i] = OwnerRecord{static_cast<float>(i), "OWNER " + std::to_string(i), "555-000",
                         "TEAM " + std::to_string(i), 10.5f * static_cast<float>(i)};
    // ownerFileBytes ends with the terminator record. The file gets all of it, but the caller gets
    // the part before, so that expected new lines can be added behind it; for n = 0 that part is
    // empty.
    std::string bytes = ownerFileBytes(t, n);
    dir.write("OWNERMAS", bytes);
    return bytes.substr(0, bytes.size() - kTerminator.size());
  }
  // One owner typed on the form, the more-question answered.
  static std::string owner(const std::string& name, const std::string& more) {
    // Four answers, each with its Enter. The script for owner A with N is A, 555, TEAM A, N.
    return name + "\r555\rTEAM " + name + "\r" + more + "\r";
  }
  // The line that owner() leads to on file, with 0 points because a new owner has none: line(2,
  // "B") is 2,"B","555","TEAM B",0 and a line end.
  static std::string line(int team, const std::string& name) {
    return std::to_string(team) + ",\"" + name + "\",\"555\",\"TEAM " + name + "\",0\r\n";
  }
};

TEST_F(OwnerEntry, FirstOwnerAfterANewYear) {
  startEmptyLeague();
  keys.type("SMITH\r555-1212\rSLUGGERS\rN\r");
  enterOwners(session);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(dir.read("OWNERMAS"), "1,\"SMITH\",\"555-1212\",\"SLUGGERS\",0\r\n" + kTerminator);
  // Row 10 alone has text on return: the form is cleared before the save's message is shown, and
  // the message is left standing.
  for (int r = 1; r <= kRows; ++r)
    EXPECT_EQ(row(r), r == 10 ? "         WRITING TO FILES" : "") << r;
  EXPECT_FALSE(session.channels.isOpen(kOwnerMaster));
}

TEST_F(OwnerEntry, TheFormOfOneOwner) {
  startEmptyLeague();
  console.writeAt(20, 1, "LEFT BY THE MENU");
  // The script stops before the more-question is answered, so the whole form stays on the screen
  // to be read.
  keys.type("SMITH\r555-1212\rSLUGGERS\r");
  EXPECT_THROW(enterOwners(session), KeysExhausted);
  for (int r = 5; r <= 10; ++r) EXPECT_EQ(row(r), kFormRows[r - 5]) << dump();
  EXPECT_EQ(row(20), "") << "the screen is cleared first";
  EXPECT_EQ(text(5, 32, 4), "  1 ") << "a blank, then the number's sign blank";
  EXPECT_EQ(text(6, 22, 5), "SMITH");
  EXPECT_EQ(text(7, 29, 8), "555-1212");
  EXPECT_EQ(text(8, 29, 8), "SLUGGERS");
  EXPECT_EQ(text(10, 4, 33), "DO YOU WANT TO ENTER MORE  (Y/N) ");
  EXPECT_EQ(console.screen().cursorRow(), 10);
  // The question takes 33 columns from column 4, with its last blank in column 36, so the answer
  // starts in 37.
  EXPECT_EQ(console.screen().cursorColumn(), 37);
  EXPECT_EQ(cell(5, 34), (Cell{'1', kYellow, kBlue}));
  // SLUGGERS starts in column 29, so its last letter stands in column 36; an answer echoed in
  // other colours would show here.
  EXPECT_EQ(cell(8, 36), (Cell{'S', kYellow, kBlue}));
  EXPECT_EQ(console.screen().cursorStartLine(), 1);
  EXPECT_EQ(console.screen().cursorEndLine(), 25);
}

TEST_F(OwnerEntry, NumberingContinuesBehindTheOwnersOnFile) {
  struct Case {
    int onFile;
    const char* numberShown;  // columns 33 to 36
  };
  // Nine on file is the step from one digit to two, and none on file must give number 1.
  for (const Case& c : {Case{0, " 1  "}, Case{5, " 6  "}, Case{9, " 10 "}, Case{15, " 16 "}}) {
    const std::string old = ownersOnFile(c.onFile);
    keys.type("NEW\r555\rTEAM NEW\r");
    EXPECT_THROW(enterOwners(session), KeysExhausted);
    EXPECT_EQ(text(5, 33, 4), c.numberShown) << c.onFile;
    // The first call was cut off by the exception. Its channels are closed so that the second
    // call, which runs to the end, can open the file afresh.
    session.channels.closeAll();

    keys.type(owner("NEW", "N"));
    enterOwners(session);
    EXPECT_EQ(dir.read("OWNERMAS"), old + line(c.onFile + 1, "NEW") + kTerminator) << c.onFile;
  }
}

TEST_F(OwnerEntry, TextsAreStoredAsTheTextQuestionReadsThem) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  // Leading blanks go and trailing ones stay. Outside quotes a comma ends the text; after an
  // opening quote it belongs to the text, even when the closing quote is missing.
  const Case cases[] = {
      {"JONES, BOB", "JONES"},
      {"\"JONES, BOB\"", "JONES, BOB"},
      {"  \"JONES, BOB", "JONES, BOB"},
      {"  LEADING AND TRAILING  ", "LEADING AND TRAILING  "},
      {"O\"BRIEN", "O'BRIEN"},  // a quote would break the file: it is kept as an apostrophe
      {"", ""},
  };
  for (const Case& c : cases) {
    startEmptyLeague();
    // The same text goes into all three questions, so one line of the file checks the rule for
    // each field.
    keys.type(std::string(c.typed) + "\r" + c.typed + "\r" + c.typed + "\rN\r");
    enterOwners(session);
    const std::string s = c.stored;
    EXPECT_EQ(dir.read("OWNERMAS"),
              "1,\"" + s + "\",\"" + s + "\",\"" + s + "\",0\r\n" + kTerminator)
        << c.typed;
  }
}

TEST_F(OwnerEntry, LongestAnswersAreKeptWhole) {
  startEmptyLeague();
  const std::string longest(255, 'W');
  // The first answer is three characters too long: 258 are typed and 255 kept, with XYZ dropped
  // and not passed on to the telephone question. The other two fill the limit exactly.
  keys.type(longest + "XYZ\r" + longest + "\r" + longest + "\rN\r");
  enterOwners(session);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(dir.read("OWNERMAS"),
            "1,\"" + longest + "\",\"" + longest + "\",\"" + longest + "\",0\r\n" + kTerminator);
}

TEST_F(OwnerEntry, OnlyNEndsEntry) {
  struct Case {
    const char* answer;
    bool ends;
  };
  // The answer is read by the same rules as the texts: " N" loses its blank and "N,O" is cut at
  // the comma, so both end entry, while "N " keeps its blank and does not.
  const Case cases[] = {
      {"N", true},  {"n", true}, {" N", true},  {"\"n\"", true}, {"N,O", true}, {"Y", false},
      {"y", false}, {"", false}, {"NO", false}, {"N ", false},   {"X", false},
  };
  for (const Case& c : cases) {
    startEmptyLeague();
    keys.type(owner("A", c.answer));
    // An answer that does not end entry brings up another form, so a second owner must be ready in
    // the script, this time closed with N.
    if (!c.ends) keys.type(owner("B", "N"));
    enterOwners(session);
    EXPECT_TRUE(keys.empty()) << c.answer;
    EXPECT_EQ(dir.read("OWNERMAS"), line(1, "A") + (c.ends ? "" : line(2, "B")) + kTerminator)
        << c.answer;
  }
}

TEST_F(OwnerEntry, TheNextOwnerIsAskedOnTheBlankedForm) {
  startEmptyLeague();
  // 30 characters, longer than the blanked part of each field, so that the uncovered tail can be
  // seen.
  const std::string name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
  keys.type(name + "\r" + name + "\r" + name + "\rYES, MORE OWNERS\r");
  EXPECT_THROW(enterOwners(session), KeysExhausted);
  EXPECT_EQ(dir.read("OWNERMAS"), kTerminator) << "nothing is written before entry ends";
  // Each answer loses its first characters; a longer one keeps its tail until covered.
  EXPECT_EQ(row(5), "   THIS IS FANTASY TEAM NUMBER:  2");
  // 20 columns are blanked here, which leaves the last 10 characters of the name. The telephone
  // loses 21 and keeps 9; the team name loses 22 and keeps 8.
  EXPECT_EQ(row(6), "   ENTER OWNER NAME: " + std::string(20, ' ') + "UVWXYZ0123");
  EXPECT_EQ(row(7), "   ENTER OWNER TELEPHONE #:" + std::string(22, ' ') + "VWXYZ0123");
  EXPECT_EQ(row(8), "   ENTER FANTASY TEAM NAME: " + std::string(22, ' ') + "WXYZ0123");
  // The answer started in column 37, so OWNERS, its 11th character onwards, stands from column 47.
  // The question and the ten characters before that are blanked.
  EXPECT_EQ(row(10), std::string(46, ' ') + "OWNERS");
  EXPECT_EQ(console.screen().cursorRow(), 6);
  EXPECT_EQ(console.screen().cursorColumn(), 22);
  EXPECT_EQ(cell(6, 30).bg, kBlue);

  // The two-digit number of team 10 is blanked whole for team 11.
  session.channels.closeAll();
  ownersOnFile(9);
  // The script ends after the name of team 11, so the telephone, team name and question rows must
  // show that team 10's answers are gone.
  keys.type(owner("TEN", "Y") + "ELEVEN\r");
  EXPECT_THROW(enterOwners(session), KeysExhausted);
  EXPECT_EQ(row(5), "   THIS IS FANTASY TEAM NUMBER:  11");
  EXPECT_EQ(row(6), "   ENTER OWNER NAME: ELEVEN");
  EXPECT_EQ(row(7), "   ENTER OWNER TELEPHONE #:");
  EXPECT_EQ(row(8), "   ENTER FANTASY TEAM NAME:");
  EXPECT_EQ(row(10), "");
}

TEST_F(OwnerEntry, EighteenOwnersGrowToTwentyAndEntryEndsThere) {
  const std::string old = ownersOnFile(18);
  // The answer after B is Y and the script is then empty: entry must end because the table is
  // full, without asking for a 21st owner.
  keys.type(owner("A", "Y") + owner("B", "Y"));
  enterOwners(session);
  EXPECT_TRUE(keys.empty()) << "no form after team 20";
  EXPECT_EQ(dir.read("OWNERMAS"), old + line(19, "A") + line(20, "B") + kTerminator);
  EXPECT_EQ(loadOwners(session), 20);
}

// A league holds 20 owners: with 19 on file the 20th can still be entered.
TEST_F(OwnerEntry, NineteenOwnersTakeExactlyOneMore) {
  const std::string old = ownersOnFile(19);
  keys.type("LAST\r555\rTEAM LAST\r");
  EXPECT_THROW(enterOwners(session), KeysExhausted);
  EXPECT_EQ(row(5), "   THIS IS FANTASY TEAM NUMBER:  20");
  session.channels.closeAll();

  keys.type(owner("LAST", "Y"));
  enterOwners(session);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(dir.read("OWNERMAS"), old + line(20, "LAST") + kTerminator);
}

TEST_F(OwnerEntry, TwentyOwnersOnFileShowTheFullFileScreen) {
  // With 20 records the table is full with or without a terminator behind them, so both files must
  // load and lead to the same screen.
  for (bool terminator : {true, false}) {
    std::string old = ownersOnFile(20);
    if (terminator) old += kTerminator;
    dir.write("OWNERMAS", old);
    keys.type("SMITH\r");
    enterOwners(session);
    EXPECT_TRUE(keys.empty()) << "the answer to the full-file screen, no form";
    EXPECT_EQ(row(10), "   FILE FULL UPDATE FILE ONLY");
    // The name meant for a form is taken as the answer to this screen and echoed behind its
    // prompt.
    EXPECT_EQ(row(11), "PRESS ENTER TO CONTINUE SMITH");
    EXPECT_EQ(dir.read("OWNERMAS"), old);
    EXPECT_FALSE(session.channels.isOpen(kOwnerMaster));
  }
}

TEST_F(OwnerEntry, AnOwnerEnteredFillsEveryFieldOfHisSlot) {
  // Whatever an earlier function left in the free slots is replaced.
  ownersOnFile(1);
  // The 99 is the telling value: if entry set only the number and the three texts, these points
  // would be written for the new owner.
  session.owners[2] = OwnerRecord{7, "OLD", "OLD", "OLD", 99};
  keys.type("\r\r\rN\r");
  enterOwners(session);
  EXPECT_EQ(session.owners[2], (OwnerRecord{2, "", "", "", 0}));
  EXPECT_EQ(dir.read("OWNERMAS"),
            "1,\"OWNER 1\",\"555-000\",\"TEAM 1\",10.5\r\n2,\"\",\"\",\"\",0\r\n" + kTerminator);
}

TEST_F(OwnerEntry, FromTheMainMenu) {
  startEmptyLeague();
  // Choice 2 opens owner entry and choice 9 leaves the menu, so here runMainMenu returns and the
  // script must be used up.
  keys.type("2\r" + owner("A", "Y") + owner("B", "N") + "9\r");
  runMainMenu(session);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(dir.read("OWNERMAS"), line(1, "A") + line(2, "B") + kTerminator);
}

TEST_F(OwnerEntry, WithoutFilesTheTrapSaysSoAndNothingIsCreated) {
  keys.type("2\r");
  EXPECT_THROW(runMainMenu(session), KeysExhausted);
  EXPECT_EQ(row(10), "         THERE ARE NO FILES") << dump();
  EXPECT_TRUE(dir.listing().empty());
}

// The main menu replaces the save's message before it reads a key, so the message has to
// reach the terminal by itself, while the old file still stands.
TEST(OwnerEntryOnTheTerminal, TheSaveMessageIsShownBeforeTheFileIsRewritten) {
  TempDir dir;
  dir.write("OWNERMAS", kOwnerTerminatorLine);
  // A display that looks at the disk at the moment a screen is shown. Each later show of the
  // message sets the flag again, so it ends true only if the last of them still found the old
  // file.
  struct Watch : Display {
    const TempDir* dir = nullptr;
    bool shownOverTheOldFile = false;
    void show(const Screen& s) override {
      // rowText counts characters from 0, so position 9 is column 10, where the message starts.
      if (s.rowText(10).find("WRITING TO FILES") == 9)
        shownOverTheOldFile = dir->read("OWNERMAS") == kOwnerTerminatorLine;
    }
  };
  PosixFileStore files(dir.path());
  TestSession<ScriptedKeys, Watch> t(files, "SMITH\r555\rSLUGGERS\rN\r");
  const Watch& watch = t.display;
  // Set before entry starts, since show() reads through this pointer as soon as the message
  // appears.
  t.display.dir = &dir;
  enterOwners(t.session);
  EXPECT_TRUE(watch.shownOverTheOldFile);
  EXPECT_NE(dir.read("OWNERMAS"), std::string(kOwnerTerminatorLine));
}

// The save failing at each of its file calls: the trap's screen, and the file as it was.
TEST_F(OwnerEntry, AFailedSaveKeepsTheOwnersOnFile) {
  const std::string old = ownersOnFile(3) + kTerminator;
  entryLoadOwners(session);
  const int loadCalls = files.calls();
  keys.type(owner("NEW", "N"));
  enterOwners(session);
  // The count so far holds two loads, the direct one above and the one inside enterOwners, and one
  // save. If a load took 1 call and the total were 5, the save would have 3.
  const int saveCalls = files.calls() - 2 * loadCalls;
  ASSERT_GT(saveCalls, 0);
  for (int errorNumber : {kErrDiskFull, kErrWriteProtected, kErrDiskNotReady}) {
    // Entry loads before it saves, so the first loadCalls calls are passed over; a failure there
    // would be a failed load and no form would come up.
    for (int n = loadCalls + 1; n <= loadCalls + saveCalls; ++n) {
      // The file is put back each round, because the successful save above added an owner to it.
      dir.write("OWNERMAS", old);
      files.failCall(n, errorNumber);
      keys.type("2\r" + owner("NEW", "N"));
      EXPECT_THROW(runMainMenu(session), KeysExhausted);
      EXPECT_EQ(text(14, 10, 25), "PRESS ANY KEY TO CONTINUE") << "call " << n << "\n" << dump();
      EXPECT_EQ(dir.read("OWNERMAS"), old) << "call " << n;
      EXPECT_EQ(dir.listing(), std::vector<std::string>{"OWNERMAS"});
      files.clearFaults();
    }
  }
}

}  // namespace
}  // namespace league::testing
