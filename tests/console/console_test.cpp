/*
 * Checks the console's questions, line editing and number output by typing scripted keys and
 * reading the cells and cursor of the screen behind it. Keys are queued before the call that
 * consumes them, and each question takes them up to and including the Return. The kind of question
 * decides what follows the prompt and where the cursor ends: behind the answer for a field
 * question, at the start of the next row for a plain one.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include "support/scripted_keys.h"

namespace league {
namespace {

using testing::ScriptedKeys;

// The order of the members matters: con is built from keys and display, and screen refers into
// con.
struct ConsoleFixture : ::testing::Test {
  ScriptedKeys keys;
  NoDisplay display;
  Console con{keys, display};
  Screen& screen = con.screen();
};

TEST_F(ConsoleFixture, NumberShowsWithASignPlaceAndATrailingBlank) {
  con.moveCursor(5, 4);
  // The text fills columns 4 to 32 and " 3 " columns 33 to 35, which leaves the cursor in 36.
  con.writeText("THIS IS FANTASY TEAM NUMBER: ");
  con.writeNumber(3);
  EXPECT_EQ(screen.text(5, 4, 32), "THIS IS FANTASY TEAM NUMBER:  3 ");
  EXPECT_EQ(screen.cursorColumn(), 36);
}

TEST_F(ConsoleFixture, PromptEndingInColumn80EchoesOnTheNextRow) {
  // Ten characters from column 71 end exactly in column 80, so the answer has no room left on row
  // 3.
  con.moveCursor(3, 71);
  keys.type("AB\r");
  EXPECT_EQ(con.askText("0123456789", kFieldQuestion), "AB");
  EXPECT_EQ(screen.text(4, 1, 2), "AB");
  EXPECT_EQ(screen.cursorRow(), 4);
  EXPECT_EQ(screen.cursorColumn(), 3);
}

TEST_F(ConsoleFixture, PromptIsNotMovedByTheFitRule) {
  // Six of the twelve characters fit in columns 75 to 80; the prompt is split there instead of
  // moving to a new row whole.
  con.moveCursor(3, 75);
  keys.type("\r");
  con.askText("ENTER NAME: ", kPlainQuestion);
  EXPECT_EQ(screen.text(3, 75, 6), "ENTER ");
  EXPECT_EQ(screen.text(4, 1, 6), "NAME: ");
  EXPECT_EQ(screen.cursorRow(), 5);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST_F(ConsoleFixture, QuestionMarkAndBlankFollowThePrompt) {
  con.moveCursor(10, 1);
  keys.type("Y\r");
  EXPECT_EQ(con.askText("MORE (Y/N)", kYesNoQuestion), "Y");
  EXPECT_EQ(screen.text(10, 1, 13), "MORE (Y/N)? Y");
}

TEST_F(ConsoleFixture, LongAnswerWrapsAndScrollsFromRow24) {
  con.moveCursor(24, 1);
  // The first 80 fill row 24, which scrolls up to 23; the other 20 land on the new row 24.
  keys.type(std::string(100, 'X') + "\r");
  con.askText("", kFieldQuestion);
  EXPECT_EQ(screen.rowText(23), std::string(80, 'X'));
  EXPECT_EQ(screen.text(24, 1, 21), std::string(20, 'X') + " ");
}

TEST_F(ConsoleFixture, The256thCharacterIsIgnoredAndBackspaceRemovesThe255th) {
  // B and C find the line full and are dropped, so the backspace removes the last A and Z takes
  // its place.
  keys.type(std::string(255, 'A') + "BC\bZ\r");
  std::string line = con.askLine("");
  EXPECT_EQ(line, std::string(254, 'A') + "Z");
}

TEST_F(ConsoleFixture, EditingKeys) {
  struct Case {
    const char* script;
    const char* line;
  };
  // ~L deletes like a backspace, Escape empties the line, and a tab or ~F adds nothing. Deleting
  // from an empty line is harmless.
  for (const Case& c :
       {Case{"AB\bC\r", "AC"}, Case{"AB~LC\r", "AC"}, Case{"ABC\x1bXY\r", "XY"},
        Case{"\x1b\x1b\r", ""}, Case{"\b\bA\r", "A"}, Case{"A~FB\r", "AB"}, Case{"A\tB\r", "AB"}}) {
    keys.type(c.script);
    EXPECT_EQ(con.askLine(""), c.line) << c.script;
  }
}

TEST_F(ConsoleFixture, BackspaceBlanksTheCellAndStepsBackOverTheRowStart) {
  // A and B take columns 79 and 80 and C starts row 6; the second backspace has to climb back to
  // row 5.
  con.moveCursor(5, 79);
  keys.type("ABC\b\b\r");
  con.askText("", kFieldQuestion);
  EXPECT_EQ(screen.text(5, 79, 2), "A ");
  EXPECT_EQ(screen.cell(6, 1).ch, ' ');
  EXPECT_EQ(screen.cursorRow(), 5);
  EXPECT_EQ(screen.cursorColumn(), 80);
}

TEST_F(ConsoleFixture, EmptyAnswers) {
  keys.type("\r\r");
  EXPECT_EQ(con.askNumber("", kPlainQuestion), 0.0f);
  EXPECT_EQ(con.askText("", kPlainQuestion), "");
}

TEST_F(ConsoleFixture, AskLineKeepsTheWholeLine) {
  keys.type("  \"A, B\" , C  \r");
  EXPECT_EQ(con.askLine("PRESS ENTER TO CONTINUE "), "  \"A, B\" , C  ");
  EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST_F(ConsoleFixture, FieldQuestionLeavesTheCursorBehindTheAnswer) {
  con.moveCursor(8, 20);
  keys.type("12\r");
  EXPECT_EQ(con.askNumber(" ", kFieldQuestion), 12.0f);
  EXPECT_EQ(screen.cursorRow(), 8);
  EXPECT_EQ(screen.cursorColumn(), 23);
}

TEST_F(ConsoleFixture, CursorShowsOnlyWhileTyping) {
  struct Watch : Display {
    std::vector<bool> visible;
    void show(const Screen& s) override { visible.push_back(s.cursorVisible()); }
  } watch;
  Console c(keys, watch);
  c.hideCursor();
  keys.type("A\rK");
  c.askText("", kPlainQuestion);
  EXPECT_FALSE(c.screen().cursorVisible());
  c.waitKey();
  // Two shows while A and Return are awaited, then one for waitKey with the cursor hidden again.
  EXPECT_EQ(watch.visible, (std::vector<bool>{true, true, false}));
}

TEST_F(ConsoleFixture, AnswerIsEchoedInTheCurrentColours) {
  con.setColours(kLightRed, kBlue);
  keys.type("7\r");
  con.askNumber("", kPlainQuestion);
  EXPECT_EQ(screen.cell(1, 1), (Cell{'7', kLightRed, kBlue}));
}

TEST_F(ConsoleFixture, WaitKeyGivesZeroForKeysWithoutACharacter) {
  keys.type("~F~L\rA");
  EXPECT_EQ(con.waitKey(), 0);
  EXPECT_EQ(con.waitKey(), 0);
  EXPECT_EQ(con.waitKey(), 13);
  EXPECT_EQ(con.waitKey(), 'A');
  // Polling an exhausted script gives no key instead of throwing.
  EXPECT_EQ(con.pollKey(), std::nullopt);
}

}  // namespace
}  // namespace league
