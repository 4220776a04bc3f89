/*
 * Checks a text screen of 25 rows and 80 columns, both counted from 1, by placing the cursor,
 * doing an operation and reading back cells and cursor. Text moves the cursor on and wraps at
 * column 80, and passing the end of row 24 scrolls the rows above row 25.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace league {
namespace {

TEST(Screen, FitRuleMovesAShortTextToTheNextRow) {
  Screen s;
  // Twenty characters from column 70 would reach column 89, so the text moves down whole and
  // columns 70 to 80 stay blank.
  s.moveCursor(3, 70);
  s.writeText(std::string(20, 'A'));
  EXPECT_EQ(s.text(4, 1, 20), std::string(20, 'A'));
  EXPECT_EQ(s.text(3, 70, 11), std::string(11, ' '));
  EXPECT_EQ(s.cursorRow(), 4);
  EXPECT_EQ(s.cursorColumn(), 21);
}

TEST(Screen, TextThatJustFitsStaysAndTheCursorWraps) {
  Screen s;
  // The text fills columns 71 to 80, and the cursor moves on at once instead of waiting for the
  // next character.
  s.moveCursor(3, 71);
  s.writeText("0123456789");
  EXPECT_EQ(s.text(3, 71, 10), "0123456789");
  EXPECT_EQ(s.cursorRow(), 4);
  EXPECT_EQ(s.cursorColumn(), 1);
}

TEST(Screen, TextLongerThan80IsWrittenFromTheCursorAndWraps) {
  Screen s;
  // The 90 characters split into 6 up to column 80, 80 on row 6 and 4 on row 7.
  s.moveCursor(5, 75);
  s.writeText(std::string(90, 'B'));
  EXPECT_EQ(s.text(5, 75, 6), std::string(6, 'B'));
  EXPECT_EQ(s.text(6, 1, 80), std::string(80, 'B'));
  EXPECT_EQ(s.text(7, 1, 4), "BBBB");
  EXPECT_EQ(s.cursorColumn(), 5);
}

TEST(Screen, ScrollingMovesRows1To24AndLeavesRow25) {
  Screen s;
  s.setColours(kYellow, kBlue);
  for (int row = 1; row <= 25; ++row) {
    s.moveCursor(row, 1);
    s.writeText("ROW" + std::to_string(row));
  }
  // A colour change before the scroll shows that the blank row 24 takes the current colours, not
  // those of the old text.
  s.setColours(kLightRed, kBlue);
  s.moveCursor(24, 1);
  s.endLine();
  EXPECT_EQ(s.text(1, 1, 4), "ROW2");
  EXPECT_EQ(s.text(23, 1, 5), "ROW24");
  EXPECT_EQ(s.rowText(24), std::string(80, ' '));
  EXPECT_EQ(s.cell(24, 1).fg, kLightRed);
  EXPECT_EQ(s.text(25, 1, 5), "ROW25");
  EXPECT_EQ(s.cursorRow(), 24);
}

TEST(Screen, WritingColumn80OfRow24Scrolls) {
  Screen s;
  s.moveCursor(24, 80);
  s.writeText("X");
  // The X has moved up with its row, because filling the last column scrolls immediately.
  EXPECT_EQ(s.cell(23, 80).ch, 'X');
  EXPECT_EQ(s.cursorRow(), 24);
  EXPECT_EQ(s.cursorColumn(), 1);
}

TEST(Screen, TabTo) {
  struct Case {
    int from;
    int to;
    int row;
    int column;
  };
  // A target left of the cursor goes to the next row; a target at the cursor moves nothing, even
  // in column 80.
  for (const Case& c : {Case{12, 10, 6, 10}, Case{5, 10, 5, 10}, Case{10, 10, 5, 10},
                        Case{1, 1, 5, 1}, Case{80, 80, 5, 80}}) {
    Screen s;
    s.moveCursor(5, c.from);
    s.tabTo(c.to);
    EXPECT_EQ(s.cursorRow(), c.row) << c.from << "->" << c.to;
    EXPECT_EQ(s.cursorColumn(), c.column) << c.from << "->" << c.to;
  }
}

TEST(Screen, ClearUsesTheCurrentColoursAndColoursStayOnWrittenCells) {
  Screen s;
  EXPECT_EQ(s.cell(1, 1).bg, kDefaultColour);
  s.setColours(kYellow, kBlue);
  s.writeText("A");
  s.setColours(kLightRed, kBlue);
  // Each cell keeps the colours it was written with, so setColours alone does not repaint it.
  EXPECT_EQ(s.cell(1, 1), (Cell{'A', kYellow, kBlue}));
  s.clear();
  // Unlike scrolling, clear also covers row 25.
  EXPECT_EQ(s.cell(25, 80), (Cell{' ', kLightRed, kBlue}));
  EXPECT_EQ(s.cursorRow(), 1);
  EXPECT_EQ(s.cursorColumn(), 1);
}

TEST(Screen, RubOutStepsBackOverTheRowStart) {
  Screen s;
  s.moveCursor(6, 1);
  s.rubOut();
  EXPECT_EQ(s.cursorRow(), 5);
  EXPECT_EQ(s.cursorColumn(), 80);
  // At the top left corner there is nowhere to step back to, so the cursor stays.
  Screen top;
  top.rubOut();
  EXPECT_EQ(top.cursorRow(), 1);
  EXPECT_EQ(top.cursorColumn(), 1);
}

}  // namespace
}  // namespace league
