/*
 * Drives the owner phone list with scripted keys and compares the resulting screen rows, cell
 * colours and owner file with fixed text. A test first puts an owner file into the test directory,
 * then queues keys, then calls the screen, because the call reads both. Keys left over, or a
 * KeysExhausted exception, show how far the dialogue went.
 */
#include "owners/phone_list.h"

#include "app/main_menu.h"
#include "reports/fixture_league.h"
#include "support/dialogue.h"

namespace league::testing {
namespace {

const std::string kHeading = " #   OWNER NAME          TELEPHONE NUMBER";
const std::string kRule(78, '-');
const std::string kPrompt = "         PRESS ANY KEY TO CONTINUE";

class PhoneList : public DialogueTest {
 protected:
  void SetUp() override { console.setColours(kYellow, kBlue); }
  // Owner t gets telephone 555-(1000 + t), so owner 18 has 555-1018 and a row can be traced back
  // to its number.
  void owners(int n) {
    FixtureLeague league;
    for (int t = 1; t <= n; ++t)
      league.add(OwnerRecord{static_cast<float>(t), "OWNER " + std::to_string(t),
                             "555-" + std::to_string(1000 + t), "TEAM", 0});
    league.write(dir);
  }
};

TEST_F(PhoneList, ShowsEveryOwnerInTeamOrderAndWaitsForAKey) {
  fixtureLeague().write(dir);
  keys.type("~F");
  showOwnerPhoneList(session);
  EXPECT_TRUE(keys.empty());
  const std::vector<std::string> expected = {
      "OWNR",
      kHeading,
      kRule,
      "  1  SMITH               555-1234",
      "  2  JOHNSON-WORTHINGTON (555) 987-6543 EXT 2",
      "  3  brown               555-0000",
      "  4  DAVIS",
      "",
      kPrompt,
      "",
  };
  for (int r = 1; r <= 10; ++r) EXPECT_EQ(row(r), expected[r - 1]) << "row " << r;
  EXPECT_EQ(text(4, 1, 46), "  1  SMITH               555-1234             ");
  EXPECT_EQ(cell(4, 3), (Cell{'1', kYellow, kBlue}));
  EXPECT_EQ(dir.read("OWNERMAS"), ownerFileBytes(fixtureLeague().owners, 4)) << "read only";
}

TEST_F(PhoneList, OneOwner) {
  owners(1);
  keys.type(" ");
  showOwnerPhoneList(session);
  EXPECT_EQ(row(4), "  1  OWNER 1             555-1001");
  EXPECT_EQ(row(5), "");
  EXPECT_EQ(row(6), kPrompt);
  EXPECT_EQ(console.screen().cursorRow(), 7);
}

// The list does not pause: the line ends after the prompt scroll the heading away.
TEST_F(PhoneList, EighteenOwnersFitNineteenAndTwentyScroll) {
  struct Case {
    int owners;
    std::string firstRow;
  };
  // With 18 owners the heading takes rows 1 to 3, the owners 4 to 21, the blank 22 and the prompt
  // 23, leaving the cursor on 24. Each further owner scrolls one row away, so the last owner stays
  // on row 21.
  for (const Case& c : {Case{18, "OWNR"}, Case{19, kHeading}, Case{20, kRule}}) {
    SCOPED_TRACE(c.owners);
    owners(c.owners);
    keys.type(" ");
    showOwnerPhoneList(session);
    EXPECT_EQ(row(1), c.firstRow) << dump();
    EXPECT_EQ(text(21, 1, 13),
              " " + std::to_string(c.owners) + "  OWNER " + std::to_string(c.owners));
    EXPECT_EQ(row(22), "");
    EXPECT_EQ(row(23), kPrompt);
  }
}

TEST_F(PhoneList, NoOwnersSendsTheOperatorToItemTwo) {
  dir.write("OWNERMAS", kOwnerTerminatorLine);
  keys.type("\r");
  showOwnerPhoneList(session);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(row(10), "         THERE ARE NO RECORDS");
  EXPECT_EQ(row(11), "         PLEASE USE OPTION 2 IN MAIN MENU");
}

TEST_F(PhoneList, MissingFileIsTheNoFilesScreenThenTheMainMenu) {
  keys.type("8\r");
  // The first script stops at the message; the second adds the blank that dismisses it.
  EXPECT_THROW(runMainMenu(session), KeysExhausted);
  EXPECT_EQ(row(10), "         THERE ARE NO FILES");
  keys.type("8\r ");
  EXPECT_THROW(runMainMenu(session), KeysExhausted);
  EXPECT_EQ(row(2), "          MAIN MENU");
}

TEST_F(PhoneList, TheProgressLineShowsWhileTheFileIsRead) {
  // The record breaks off after three fields, so loading throws before the list can replace row
  // 10.
  dir.write("OWNERMAS", "1,\"CUT\",\"SHORT\"");
  EXPECT_THROW(showOwnerPhoneList(session), LeagueError);
  EXPECT_EQ(row(10), std::string(24, ' ') + " READING FILES");
}

}  // namespace
}  // namespace league::testing
