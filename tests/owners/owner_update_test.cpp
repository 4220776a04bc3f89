/*
 * Takes the operator through finding an owner by number, changing his name, telephone or team name
 * in a menu, and saving with choice 4, and checks the screen and OWNERMAS along the way. The
 * fixture keeps its own table of the owners written to the file, apart from the session's, and the
 * expected file is built from it with one record exchanged. Choice 4 is what starts the save; a
 * script that ends earlier throws KeysExhausted and leaves the screen as the operator would see it
 * at that question.
 */
#include "owners/owner_update.h"

#include "app/main_menu.h"
#include "menu/master_files.h"
#include "support/dialogue.h"
#include "support/scripted_keys.h"

namespace league::testing {
namespace {

const std::string kTerminator(kOwnerTerminatorLine);
const std::string kSearchRow = "    FANTASY TEAM NUMBER TO SEARCH FOR";

// Every field depends on the number, so a mix-up between owners shows in the file: owner 2 is
// OWNER 2, 555-0002, TEAM 2 with 21 points.
OwnerRecord ownerNumbered(int team) {
  const std::string n = std::to_string(team);
  return OwnerRecord{static_cast<float>(team), "OWNER " + n, "555-000" + n, "TEAM " + n,
                     10.5f * static_cast<float>(team)};
}

class OwnerUpdate : public DialogueTest {
 protected:
  // The menu leaves yellow on blue.
  void SetUp() override { console.setColours(kYellow, kBlue); }

  // Owners 1 to n on file, each with season points of his own; returns the file's bytes.
  std::string ownersOnFile(int n) {
    for (int i = 1; i <= n; ++i) owners[i] = ownerNumbered(i);
    std::string bytes = ownerFileBytes(owners, n);
    dir.write("OWNERMAS", bytes);
    return bytes;
  }
  // The file's bytes after owner `team` became `changed`.
  std::string withOwner(int n, const OwnerRecord& changed) {
    // The change is made in a copy, so the fixture's table goes on matching the file first
    // written. The slot comes from the record's own team number, not from a separate argument.
    OwnerTable t = owners;
    t[static_cast<int>(changed.teamNumber)] = changed;
    return ownerFileBytes(t, n);
  }

  OwnerTable owners;
};

TEST_F(OwnerUpdate, TheChangeMenuOfTheOwnerFound) {
  ownersOnFile(3);
  keys.type("2\r");
  EXPECT_THROW(updateOwners(session), KeysExhausted);
  const char* const menu[] = {
      "    NO CHANGE OWNER NUMBER  2",
      "    1 CHANGE OWNER NAME    OWNER 2",
      "    2 CHANGE TELEPHONE NUMBER  555-0002",
      "    3 CHANGE TEAM NAME     TEAM 2",
      "    4 NO MORE CHANGES",
  };
  for (int r = 5; r <= 9; ++r) EXPECT_EQ(row(r), menu[r - 5]) << dump();
  EXPECT_EQ(row(2), kSearchRow + " 2");
  EXPECT_EQ(text(5, 29, 1), "2");
  EXPECT_EQ(text(6, 28, 7), "OWNER 2");
  EXPECT_EQ(text(7, 32, 8), "555-0002");
  EXPECT_EQ(text(11, 5, 26), "NUMBER TO CHANGE 1 TO 4 : ");
  EXPECT_EQ(console.screen().cursorRow(), 11);
  // The question is 26 characters from column 5, trailing blank included, so the answer starts in
  // column 31.
  EXPECT_EQ(console.screen().cursorColumn(), 31);
  EXPECT_EQ(console.screen().cursorStartLine(), 1);
  EXPECT_EQ(console.screen().cursorEndLine(), 31);
  EXPECT_EQ(cell(6, 28), (Cell{'O', kYellow, kBlue}));
}

// The search question with 3 owners on file: which answers open an owner, and what the
// others show before the question is asked again.
struct SearchCase {
  const char* answer;
  // With 0 the two row texts below are expected; with an owner's number they are not looked at.
  int ownerOpened;  // 0: the question is asked again
  const char* row1;
  const char* row4;
};
// GoogleTest finds this by its name and argument type and uses it to print the parameter; without
// it a failure would show the bytes of the struct.
void PrintTo(const SearchCase& c, std::ostream* os) {
  *os << "answer \"" << c.answer << "\"";
}

class OwnerSearch : public OwnerUpdate, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(OwnerSearch, Answer) {
  const SearchCase& c = GetParam();
  ownersOnFile(3);
  keys.type(std::string(c.answer) + "\r");
  EXPECT_THROW(updateOwners(session), KeysExhausted);
  // An accepted number leads on to the change menu, so the checks of the repeated question further
  // down do not apply.
  if (c.ownerOpened != 0) {
    EXPECT_EQ(row(5), "    NO CHANGE OWNER NUMBER  " + std::to_string(c.ownerOpened)) << dump();
    EXPECT_EQ(console.screen().cursorRow(), 11);
    return;
  }
  EXPECT_EQ(row(1), c.row1) << dump();
  EXPECT_EQ(row(4), c.row4) << dump();
  EXPECT_EQ(row(2), kSearchRow) << "asked again, the answer blanked";
  EXPECT_EQ(row(5), "");
  EXPECT_EQ(console.screen().cursorRow(), 2);
  // The question ends in column 37 and a blank follows; the cursor in 39 shows that the answer
  // starts over and does not continue behind the old one.
  EXPECT_EQ(console.screen().cursorColumn(), 39);
}

// Fractions are rounded, halves to the even number: 1.5 and 2.5 both open owner 2, 2.6 opens 3,
// and 3.5 becomes 4, which is not on file. 0.5 gets the range message in row 4, while 0, -1, an
// empty answer and letters get the no-record message in row 1.
INSTANTIATE_TEST_SUITE_P(, OwnerSearch,
                         ::testing::Values(SearchCase{"1", 1, "", ""}, SearchCase{"3", 3, "", ""},
                                           SearchCase{"2.5", 2, "", ""},
                                           SearchCase{"2.6", 3, "", ""},
                                           SearchCase{"1.5", 2, "", ""},
                                           SearchCase{"4", 0, "    NO RECORD FOUND", ""},
                                           SearchCase{"3.5", 0, "    NO RECORD FOUND", ""},
                                           SearchCase{"0", 0, "    NO RECORD FOUND", ""},
                                           SearchCase{"-1", 0, "    NO RECORD FOUND", ""},
                                           SearchCase{"", 0, "    NO RECORD FOUND", ""},
                                           SearchCase{"ABC", 0, "    NO RECORD FOUND", ""},
                                           SearchCase{"0.5", 0, "", "    NUMBERS 1 TO 20 ONLY"}));

TEST_F(OwnerUpdate, RefusedSearchesAreAskedAgainUntilAnOwnerIsFound) {
  ownersOnFile(3);
  // The two refusals write to different rows: 0.5 to row 4, then 4 to row 1. The order matters,
  // because the second one has to remove the first one's message.
  keys.type("0.5\r4\r2\r");
  EXPECT_THROW(updateOwners(session), KeysExhausted);
  EXPECT_EQ(row(1), "    NO RECORD FOUND") << "the screen cleared by the second refusal";
  EXPECT_EQ(row(2), kSearchRow + " 2");
  EXPECT_EQ(row(4), "") << "blanked when the owner is shown";
  EXPECT_EQ(row(6), "    1 CHANGE OWNER NAME    OWNER 2");
}

TEST_F(OwnerUpdate, ChangingNameAndTelephoneSavesBothInOneRewrite) {
  ownersOnFile(3);
  // Owner 2, choice 1 with the name, choice 2 with the telephone, then choice 4, which saves both
  // changes together.
  keys.type("2\r1\rNEW NAME\r2\r999-1234\r4\r");
  updateOwners(session);
  EXPECT_TRUE(keys.empty());
  OwnerRecord changed = ownerNumbered(2);
  changed.ownerName = "NEW NAME";
  changed.telephone = "999-1234";
  EXPECT_EQ(dir.read("OWNERMAS"), withOwner(3, changed));
  for (int r = 1; r <= kRows; ++r)
    EXPECT_EQ(row(r), r == 10 ? "         WRITING TO FILES" : "") << r;
  EXPECT_FALSE(session.channels.isOpen(kOwnerMaster));
}

TEST_F(OwnerUpdate, EachChangeShowsTheNewTextInTheMenu) {
  ownersOnFile(3);
  // The last Enter answers the telephone question with nothing. No choice 4 follows, so the screen
  // stays at the menu.
  keys.type("3\r3\rTHE NEW NINE\r2\r\r");
  EXPECT_THROW(updateOwners(session), KeysExhausted);
  EXPECT_EQ(row(8), "    3 CHANGE TEAM NAME     THE NEW NINE") << dump();
  EXPECT_EQ(row(7), "    2 CHANGE TELEPHONE NUMBER") << "an empty answer empties the text";
  EXPECT_EQ(row(12), "    ENTER NEW TELEPHONE NUMBER :");
  EXPECT_EQ(row(11), "    NUMBER TO CHANGE 1 TO 4 :") << "asked again, its last answer blanked";
}

TEST_F(OwnerUpdate, NoMoreChangesAtOnceRewritesTheFileUnchanged) {
  const std::string bytes = ownersOnFile(3);
  keys.type("1\r4\r");
  updateOwners(session);
  EXPECT_EQ(dir.read("OWNERMAS"), bytes);
  // One call for the load and three for the save. A second rewrite, or a save for every change,
  // would raise the count.
  EXPECT_EQ(files.calls(), 4) << "the read, then the open, write and commit of one rewrite";
}

TEST_F(OwnerUpdate, ALongNameReplacedByAShortOneLeavesItsTailOnTheScreen) {
  ownersOnFile(3);
  owners[1].ownerName = "BARTHOLOMEW FITZGERALD JONES";  // 28 characters, to column 55
  dir.write("OWNERMAS", ownerFileBytes(owners, 3));
  keys.type("1\r1\rAL\r");
  EXPECT_THROW(updateOwners(session), KeysExhausted);
  // The old name filled columns 28 to 55. The first 21 of them are blanked before AL is written,
  // so the 22nd character onwards, D JONES, stays visible from column 49.
  EXPECT_EQ(row(6), "    1 CHANGE OWNER NAME    AL                   D JONES") << dump();
  // The tail is on the screen only; the record holds the new name alone.
  EXPECT_EQ(session.owners[1].ownerName, "AL");
}

class RefusedChoice : public OwnerUpdate, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedChoice, ShowsTheRangeAndAsksAgain) {
  ownersOnFile(3);
  // The leading 1 opens owner 1; the value under test is then the answer to the menu question.
  keys.type(std::string("1\r") + GetParam() + "\r");
  EXPECT_THROW(updateOwners(session), KeysExhausted);
  EXPECT_EQ(row(12), "    NUMBERS 1 TO 4 ONLY") << dump();
  EXPECT_EQ(row(11), "    NUMBER TO CHANGE 1 TO 4 :");
  EXPECT_EQ(console.screen().cursorRow(), 11);
  EXPECT_EQ(console.screen().cursorColumn(), 31);
}

// The choice is not rounded as the search number is: 1.5 is refused here, although the search
// accepts it as 2.
INSTANTIATE_TEST_SUITE_P(, RefusedChoice, ::testing::Values("0", "5", "1.5", "", "X", "-1"));

TEST_F(OwnerUpdate, TheRangeMessageStaysUntilAChangeBlanksIt) {
  ownersOnFile(3);
  keys.type("1\r7\r8\r");
  EXPECT_THROW(updateOwners(session), KeysExhausted);
  EXPECT_EQ(row(12), "    NUMBERS 1 TO 4 ONLY") << "kept by the second refusal";
  // A new call that starts again at the search question, so owner 1 has to be chosen once more
  // before the refused 7.
  keys.type("1\r7\r1\r");
  EXPECT_THROW(updateOwners(session), KeysExhausted);
  EXPECT_EQ(row(12), "    ENTER NEW OWNER NAME :") << dump();
}

TEST_F(OwnerUpdate, TheFantasyTeamNumberAndSeasonPointsOfEveryOwnerAreKept) {
  ownersOnFile(20);
  // Number 20 is the highest a league can hold, so this also covers the last slot of the table.
  keys.type("20\r3\rCHAMPS\r4\r");
  updateOwners(session);
  OwnerRecord changed = ownerNumbered(20);
  changed.teamName = "CHAMPS";
  EXPECT_EQ(dir.read("OWNERMAS"), withOwner(20, changed));
  // The expected line is spelled out, so this check does not depend on ownerFileBytes, which built
  // the other expectation. The points are 10.5 times 20, which is 210.
  EXPECT_NE(dir.read("OWNERMAS")->find("20,\"OWNER 20\",\"555-00020\",\"CHAMPS\",210\r\n"),
            std::string::npos);
}

TEST_F(OwnerUpdate, NoOwnersOnFileSendsTheOperatorToOwnerEntry) {
  startEmptyLeague();
  // One key is enough to leave the no-records screen, and no search question is asked before it.
  keys.type(" ");
  updateOwners(session);
  EXPECT_EQ(row(11), "         PLEASE USE OPTION 2 IN MAIN MENU") << dump();
  EXPECT_EQ(dir.read("OWNERMAS"), kTerminator);
  EXPECT_TRUE(keys.empty());
}

TEST_F(OwnerUpdate, ThroughTheMainMenu) {
  ownersOnFile(2);
  // The first 4 is the main menu's choice for the update, the last one ends the changes. The menu
  // then asks again and finds no key, hence the throw.
  keys.type("4\r1\r1\rNEW\r4\r");
  EXPECT_THROW(runMainMenu(session), KeysExhausted);
  EXPECT_EQ(row(2), "          MAIN MENU") << dump();
  OwnerRecord changed = ownerNumbered(1);
  changed.ownerName = "NEW";
  EXPECT_EQ(dir.read("OWNERMAS"), withOwner(2, changed));
}

TEST_F(OwnerUpdate, NoFilesGivesTheTrapsScreenAndTheMenu) {
  keys.type("4\r");
  EXPECT_THROW(runMainMenu(session), KeysExhausted);
  EXPECT_NE(dump().find("THERE ARE NO FILES"), std::string::npos) << dump();
}

TEST_F(OwnerUpdate, AFailedSaveKeepsTheFileAsItWas) {
  const std::string bytes = ownersOnFile(3);
  keys.type("4\r2\r1\rNEW NAME\r4\r");
  // Protection stops writing but not reading, so the owner is still found and changed, and the
  // failure comes at the save.
  files.setWriteProtected(true);
  EXPECT_THROW(runMainMenu(session), KeysExhausted);
  EXPECT_NE(dump().find("DISK IS WRITE PROTECTED"), std::string::npos) << dump();
  EXPECT_EQ(dir.read("OWNERMAS"), bytes);
  // Nothing but the master file is left, so the failed save has not dropped a half-written file
  // beside it.
  EXPECT_EQ(dir.listing(), std::vector<std::string>{"OWNERMAS"});
}

}  // namespace
}  // namespace league::testing
