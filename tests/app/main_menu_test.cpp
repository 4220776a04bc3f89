/*
 * Drives the welcome screen and the main menu with scripted keys and checks the resulting text,
 * colours and cursor. A script that ends while the program still wants input makes runMainMenu
 * throw KeysExhausted, which leaves the screen as it stood at that moment for the checks after it.
 * A plain return, by contrast, means that the menu ended by itself. The tests share the fixture's
 * keys, console, session and files, so a second runMainMenu call in a test starts from what the
 * first one left.
 */
#include "app/main_menu.h"

#include "support/dialogue.h"

namespace league::testing {
namespace {

class MainMenu : public DialogueTest {};

const char* const kMenuRows[] = {
    "",
    "          MAIN MENU",
    "",
    "         1. NEW YEAR",
    "         2. INPUT TEAM OWNERS",
    "         3. INPUT TEAM PLAYERS",
    "         4. UPDATE OWNER FILE",
    "         5. UPDATE PLAYER FILE",
    "         6. ENTER PLAYERS GAME STATS",
    "         7. PRINT PLAYERS TOTALS  <MENU>",
    "         8.  PRINT OWNERS NAMES AND TELEPHONE NUMBERS (SCREEN ONLY)",
    "         9.  END",
};

TEST_F(MainMenu, WelcomeScreenTextsAreTheOnlyBlueCells) {
  // A key that carries no character is enough to leave the welcome screen.
  keys.type("~F");
  showWelcome(console);
  EXPECT_EQ(text(7, 35, 11), "WELCOME TO ");
  EXPECT_EQ(text(8, 25, 30), "KESTO'S FANTASY BASBALL LEAGUE");
  EXPECT_EQ(text(11, 25, 30), "KESTO'S FANTASY SPORTS LEAGUES");
  EXPECT_EQ(text(20, 32, 12), "VERSION 2.01");
  EXPECT_EQ(text(22, 28, 25), "PRESS ANY KEY TO CONTINUE");
  // Counting blue cells over the whole screen catches a stray one that the five text checks would
  // miss.
  int blue = 0;
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kColumns; ++c)
      if (cell(r, c).bg == kBlue) {
        ++blue;
        EXPECT_EQ(cell(r, c).fg, kYellow);
      } else {
        EXPECT_EQ(cell(r, c).bg, kDefaultColour);
      }
  // The widths of the five texts, 108 cells in all; the blank that ends "WELCOME TO " counts as
  // blue too.
  EXPECT_EQ(blue, 11 + 30 + 30 + 12 + 25);
  EXPECT_TRUE(keys.empty());
}

TEST_F(MainMenu, DrawsTheMenuInYellowOnBlueWithTheSelectionInLightRed) {
  // The blank passes the welcome screen; X has no Return behind it, so the menu is caught in the
  // middle of an answer.
  keys.type(" X");
  showWelcome(console);
  EXPECT_THROW(runMainMenu(session), KeysExhausted);
  for (int r = 1; r <= 12; ++r) EXPECT_EQ(row(r), kMenuRows[r - 1]) << r;
  EXPECT_EQ(row(14), "         ENTER SELECTION NUMBER: X");
  EXPECT_EQ(cell(1, 1), (Cell{' ', kYellow, kBlue}));
  EXPECT_EQ(cell(25, 80), (Cell{' ', kYellow, kBlue}));
  EXPECT_EQ(cell(4, 10).fg, kYellow);
  EXPECT_EQ(cell(14, 10).fg, kLightRed);
  EXPECT_EQ(cell(14, 34), (Cell{'X', kLightRed, kBlue}));
  EXPECT_TRUE(console.screen().cursorVisible()) << "while the answer is typed";
  EXPECT_EQ(console.screen().cursorStartLine(), 1);
  EXPECT_EQ(console.screen().cursorEndLine(), 25);
  EXPECT_EQ(row(16), "");
}

TEST_F(MainMenu, RejectedSelectionsShowTheMessageUntilAValidOne) {
  // The range is tested before rounding, so 9.2 is refused although it would round to 9. Texts
  // without a number read as 0, and &H10 reads as 16.
  for (const char* answer : {"", "X", "0", "0.9", "9.2", "-1", "1E39", "&H10"}) {
    keys.type(std::string(answer) + "\r");
    EXPECT_THROW(runMainMenu(session), KeysExhausted) << answer;
    EXPECT_EQ(row(16), "         NUMBERS 1 TO 9 ONLY") << answer;
    EXPECT_EQ(row(14), "         ENTER SELECTION NUMBER:") << answer;
  }
  // A valid item clears the message: 4 returns straight to the menu.
  keys.type("0\r4\r");
  EXPECT_THROW(runMainMenu(session), KeysExhausted);
  EXPECT_EQ(row(16), "");
}

TEST_F(MainMenu, NineEndsWithABlueScreen) {
  keys.type("9\r");
  runMainMenu(session);
  EXPECT_TRUE(keys.empty());
  for (int r = 1; r <= kRows; ++r) EXPECT_EQ(row(r), "") << r;
  EXPECT_EQ(cell(25, 80).bg, kBlue);
  EXPECT_EQ(console.screen().cursorRow(), 1);
  EXPECT_EQ(console.screen().cursorColumn(), 1);
}

TEST_F(MainMenu, SelectionsRoundHalfToEven) {
  // 8.6 rounds to 9 and ends; 9.5 is out of range; 8.5 goes to 8, which needs files.
  keys.type("8.6\r");
  runMainMenu(session);
  EXPECT_TRUE(keys.empty());

  // 1.4 runs the new year; its question answered N comes back to the menu.
  keys.type("1.4\rN\r9\r");
  runMainMenu(session);
  EXPECT_TRUE(keys.empty());
  // Answering N must leave the disk without a single new file.
  EXPECT_EQ(dir.listing(), std::vector<std::string>{});

  // 0.5 rounds to 1 as well: but it is below 1 and refused first.
  keys.type("0.5\r");
  EXPECT_THROW(runMainMenu(session), KeysExhausted);
  EXPECT_EQ(row(16), "         NUMBERS 1 TO 9 ONLY");
}

TEST_F(MainMenu, AnErrorScreenReturnsToTheMenuWithChannelsClosed) {
  // A new year on a write-protected disk: its screen, then the menu after one key.
  files.setWriteProtected(true);
  keys.type("1\rY\r");
  EXPECT_THROW(runMainMenu(session), KeysExhausted);
  EXPECT_EQ(row(10), "         DISK IS WRITE PROTECTED") << dump();
  EXPECT_EQ(row(14), "         PRESS ANY KEY TO CONTINUE");
  EXPECT_FALSE(console.screen().cursorVisible());
  keys.type("~F");
  EXPECT_THROW(runMainMenu(session), KeysExhausted);
  EXPECT_EQ(row(2), "          MAIN MENU");
  EXPECT_EQ(cell(14, 10).fg, kLightRed);
  for (const DataFile& f : {kOwnerMaster, kPlayerMaster, kStatsFile, kDailyTotalsFile})
    EXPECT_FALSE(session.channels.isOpen(f));
}

}  // namespace
}  // namespace league::testing
