/*
 * Checks the bytes a TerminalPainter sends, in two ways. One test feeds them to ShownTerminal, a
 * small model that parses control strings into a grid of cells, a cursor and colours, and compares
 * that grid with the Screen after each paint. Others compare the bytes literally, which works
 * because the painter remembers what it last sent: each expected string depends on the paints
 * before it. The capabilities given to the painter and the newline behaviour given to the model
 * must agree, or the two follow different rules for the last column.
 */
#include "console/terminal/terminal_painter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace league {
namespace {

// The control strings of an xterm-like terminal, with colours set by number.
TerminalCapabilities ansiTerminal(int colours, bool defaultColours = true) {
  TerminalCapabilities c;
  c.colours = colours;
  c.defaultColours = defaultColours;
  c.autoMargins = true;
  c.eatsNewline = true;
  c.clearScreen = "\033[H\033[2J";
  c.normal = "\033[m";
  c.originalColours = "\033[39;49m";
  c.bold = "\033[1m";
  c.cursorHidden = "\033[?25l";
  c.cursorNormal = "\033[?12l\033[?25h";
  c.cursorVeryVisible = "\033[?12;25h";
  c.marginsOff = "\033[?7l";
  c.marginsOn = "\033[?7h";
  // Takes a row and column counted from 0, while the control string counts from 1: moveTo(2, 1)
  // gives "\033[3;2H".
  c.moveTo = [](int row, int column) {
    return "\033[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
  };
  // With no colours the two functions are left as TerminalCapabilities initialises them.
  if (colours > 0) {
    // Numbers 0 to 7 become 30 to 37 and the bright ones, 8 to 15, become 90 to 97: 9 gives 90 + 9
    // - 8 = 91.
    c.foreground = [](int n) {
      return "\033[" + std::to_string(n < 8 ? 30 + n : 90 + n - 8) + "m";
    };
    c.background = [](int n) {
      return "\033[" + std::to_string(n < 8 ? 40 + n : 100 + n - 8) + "m";
    };
  }
  return c;
}

// A colour of -1 is the terminal's own default. Equality covers all four members, so a blank with
// the wrong background or a stray bold also counts as a difference.
struct ShownCell {
  char ch = ' ';
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool operator==(const ShownCell&) const = default;
};

// What a terminal that understands the strings above shows. It fails the test on anything
// it does not expect, and on a scroll: the painter must never make the terminal scroll.
class ShownTerminal {
 public:
  ShownTerminal(int rows, int columns, bool eatsNewline)
      : rows_(rows),
        columns_(columns),
        eatsNewline_(eatsNewline),
        cells_(static_cast<std::size_t>(rows * columns)) {}

  // Each call must hold whole control sequences, as no half-read sequence is kept for the next
  // call. A fatal failure inside print or control only returns from that method and the loop goes
  // on, so callers check HasFatalFailure afterwards.
  void feed(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const char c = bytes[i];
      if (c != '\033') {
        print(c);
        continue;
      }
      ASSERT_LT(i + 1, bytes.size());
      ASSERT_EQ(bytes[i + 1], '[') << "an escape that is not a control sequence";
      // The first byte from '@' to '~' ends the sequence. For "\033[3;2H" the parameters are "3;2"
      // and the final byte is 'H'.
      std::size_t end = i + 2;
      while (end < bytes.size() && !(bytes[end] >= '@' && bytes[end] <= '~')) ++end;
      ASSERT_LT(end, bytes.size()) << "a control sequence cut short";
      control(bytes.substr(i + 2, end - i - 2), bytes[end]);
      // Stops on the final byte, since the loop's own step then moves past it.
      i = end;
    }
  }
  // Counts from 1 like Screen, over cells stored row by row: on 80 columns, row 2, column 1 is
  // index 80. The position is not checked.
  const ShownCell& at(int row, int column) const {
    return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
  }
  int row() const { return row_ + 1; }
  int column() const { return column_ + 1; }
  bool cursorShown() const { return cursorShown_; }
  bool veryVisible() const { return veryVisible_; }

 private:
  void print(char c) {
    ASSERT_TRUE(c >= 32 && c <= 126) << "a byte the terminal would not show: " << int(c);
    // The move to the next row was put off when the last column was written and happens only now,
    // so filling the bottom right cell is harmless until another character follows.
    if (pendingWrap_) {
      ASSERT_LT(row_ + 1, rows_) << "the terminal scrolled";
      ++row_;
      column_ = 0;
      pendingWrap_ = false;
    }
    cells_[static_cast<std::size_t>(row_ * columns_ + column_)] = {c, fg_, bg_, bold_};
    if (column_ + 1 < columns_) {
      ++column_;
    } else if (autoMargins_) {
      // Without the delay the cursor moves at once, so a character in the bottom right cell fails
      // the test unless the margins are off. With margins off the cursor just stays in the last
      // column.
      if (!eatsNewline_) {
        ASSERT_LT(row_ + 1, rows_) << "the terminal scrolled";
        ++row_;
        column_ = 0;
      } else {
        pendingWrap_ = true;
      }
    }
  }
  void control(const std::string& parameters, char final) {
    std::vector<int> numbers;
    const bool isPrivate = !parameters.empty() && parameters[0] == '?';
    std::string digits;
    // The added ';' pushes out the last number too. An empty list therefore gives one 0, which
    // makes "\033[m" a full reset and "\033[H" a move to the top left.
    for (char c : (isPrivate ? parameters.substr(1) : parameters) + ";") {
      if (c == ';') {
        numbers.push_back(digits.empty() ? 0 : std::stoi(digits));
        digits.clear();
      } else {
        digits += c;
      }
    }
    // Any control sequence cancels the delayed move and leaves the cursor in the last column.
    // After a colour change there, the next character would overwrite that column, so the painter
    // has to send a cursor address first.
    pendingWrap_ = false;
    if (isPrivate) {
      // One sequence may set several modes: "?12;25h" turns on both 12 and 25.
      for (int n : numbers) {
        if (n == 25) cursorShown_ = final == 'h';
        if (n == 12) veryVisible_ = final == 'h';
        if (n == 7) autoMargins_ = final == 'h';
      }
      return;
    }
    switch (final) {
      case 'H':
        // A missing or zero number means the first row or column.
        row_ = numbers.size() > 0 && numbers[0] > 0 ? numbers[0] - 1 : 0;
        column_ = numbers.size() > 1 && numbers[1] > 0 ? numbers[1] - 1 : 0;
        ASSERT_LT(row_, rows_);
        ASSERT_LT(column_, columns_);
        return;
      case 'J':
        ASSERT_EQ(numbers[0], 2);
        // Cleared cells take the background in force, so clearing before the colours are reset
        // would leave the wrong background behind.
        for (ShownCell& cell : cells_) cell = {' ', -1, bg_, false};
        return;
      case 'm':
        for (int n : numbers) {
          if (n == 0) {
            fg_ = bg_ = -1;
            bold_ = false;
          } else if (n == 1) {
            // Only 0 turns bold off again, and it drops both colours as well, so they have to be
            // sent again after it.
            bold_ = true;
          } else if (n >= 30 && n <= 37) {
            fg_ = n - 30;
          } else if (n >= 90 && n <= 97) {
            fg_ = n - 90 + 8;
          } else if (n == 39) {
            fg_ = -1;
          } else if (n >= 40 && n <= 47) {
            bg_ = n - 40;
          } else if (n >= 100 && n <= 107) {
            bg_ = n - 100 + 8;
          } else if (n == 49) {
            bg_ = -1;
          } else {
            FAIL() << "an attribute the painter should not send: " << n;
          }
        }
        return;
      default:
        FAIL() << "a control the painter should not send: " << final;
    }
  }

  int rows_;
  int columns_;
  bool eatsNewline_;
  std::vector<ShownCell> cells_;
  int row_ = 0;
  int column_ = 0;
  // True only while the cursor is in the last column, with a character just written there.
  bool pendingWrap_ = false;
  bool autoMargins_ = true;
  int fg_ = -1;
  int bg_ = -1;
  bool bold_ = false;
  bool cursorShown_ = true;
  bool veryVisible_ = false;
};

// What a Screen cell must look like on a terminal of these capabilities.
ShownCell expectedCell(const Cell& cell, const TerminalCapabilities& caps) {
  // Bytes outside the printable ASCII range are expected as '?'.
  const char ch = cell.ch >= 32 && cell.ch <= 126 ? cell.ch : '?';
  const TerminalColour fg = mapColour(cell.fg, caps.colours);
  const TerminalColour bg = mapColour(cell.bg, caps.colours);
  // Without colours only the foreground's bold is left. This comes before the default colours are
  // replaced, so both stay -1.
  if (caps.colours == 0) return {ch, -1, -1, fg.bold};
  // The background's bold is ignored: with 8 colours a bright background is drawn as its dark one.
  ShownCell shown{ch, fg.number, bg.number, fg.bold};
  // A terminal that cannot return to its default colours is expected to get white (7) on black (0)
  // in their place.
  if (!caps.defaultColours) {
    if (shown.fg < 0) shown.fg = 7;
    if (shown.bg < 0) shown.bg = 0;
  }
  return shown;
}

// Changes a screen at random as the console does: texts in any colours, clears, characters
// rubbed out, the cursor shown or hidden.
void changeAtRandom(Screen& screen, std::mt19937& random) {
  // Both ends are included.
  auto pick = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
  auto colour = [&]() -> std::uint8_t {
    const int n = pick(0, 16);
    return n == 16 ? kDefaultColour : static_cast<std::uint8_t>(n);
  };
  // Three cases in ten clear, flip the cursor or rub out; the other seven write text.
  switch (pick(0, 9)) {
    case 0:
      screen.setColours(colour(), colour());
      screen.clear();
      break;
    case 1:
      screen.setCursorVisible(!screen.cursorVisible());
      break;
    case 2:
      screen.rubOut();
      break;
    default: {
      screen.setColours(colour(), colour());
      // The text may start near the end of a row, so it can run past the last column.
      screen.moveCursor(pick(1, kRows), pick(1, kColumns));
      std::string text;
      // About one character in ten is byte 7, which is not printable, to try the '?' rule of
      // expectedCell.
      for (int n = pick(1, 30); n > 0; --n)
        text += static_cast<char>(pick(0, 9) == 0 ? 7 : pick(32, 126));
      screen.writeRaw(text);
      break;
    }
  }
}

// Rows and columns must be at least those of Screen, because each screen cell is looked up at the
// same place on the terminal.
struct TerminalCase {
  const char* name;
  int colours;
  bool defaultColours;
  bool eatsNewline;
  int rows;
  int columns;
};

TEST(TerminalPainter, TheTerminalShowsEveryScreenExactly) {
  const std::vector<TerminalCase> cases = {
      {"16 colours, 80 x 25", 16, true, true, 25, 80},
      {"256 colours, larger window", 256, true, true, 30, 100},
      {"8 colours, bright as bold", 8, true, true, 25, 80},
      {"no default colours", 8, false, true, 25, 80},
      {"no colours", 0, false, true, 25, 80},
      {"last column scrolls at once", 16, true, false, 25, 80},
  };
  for (const TerminalCase& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalCapabilities caps = ansiTerminal(c.colours, c.defaultColours);
    // The model below gets the same value, so both sides agree on what the last column does.
    caps.eatsNewline = c.eatsNewline;
    TerminalPainter painter(caps);
    painter.setSize(c.rows, c.columns);
    ShownTerminal terminal(c.rows, c.columns, c.eatsNewline);
    std::mt19937 random(20261220);
    Screen screen;
    // Painter, model and screen live through all the steps, so a wrong memory in the painter shows
    // up in a later comparison. The painter forgets at steps 96, 193, 290 and 387.
    for (int step = 0; step < 400; ++step) {
      changeAtRandom(screen, random);
      // Now and then the terminal's contents are lost, as after a resize.
      if (step % 97 == 96) painter.forget();
      std::string out;
      painter.paint(screen, out);
      terminal.feed(out);
      if (HasFatalFailure()) return;
      for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column)
          ASSERT_EQ(terminal.at(row, column), expectedCell(screen.cell(row, column), caps))
              << "step " << step << ", row " << row << ", column " << column;
      // The cursor's place is compared even while it is hidden.
      ASSERT_EQ(terminal.row(), screen.cursorRow()) << "step " << step;
      ASSERT_EQ(terminal.column(), screen.cursorColumn()) << "step " << step;
      ASSERT_EQ(terminal.cursorShown(), screen.cursorVisible()) << "step " << step;
    }
  }
}

TEST(TerminalPainter, SendsOnlyWhatChanged) {
  TerminalPainter painter(ansiTerminal(16));
  Screen screen;
  screen.setColours(14, 1);
  screen.clear();
  screen.moveCursor(10, 1);
  screen.writeRaw("ENTER YOUR SELECTION: ");
  std::string out;
  painter.paint(screen, out);
  ASSERT_FALSE(out.empty());

  // The same screen again: nothing at all.
  out.clear();
  painter.paint(screen, out);
  EXPECT_EQ(out, "");

  // A typed character where the cursor is, in the colours already set: that character alone.
  screen.writeChar('7');
  out.clear();
  painter.paint(screen, out);
  // The 22 characters of the prompt left the cursor in column 23. The terminal's own advance to 24
  // matches the screen's, so no cursor address is needed.
  EXPECT_EQ(out, "7");

  // Two changes far apart on one row: each reached with its own cursor address.
  screen.moveCursor(3, 2);
  screen.writeChar('A');
  screen.moveCursor(3, 70);
  screen.writeChar('B');
  // Column 24 is where the 7 left the cursor. The painter has been elsewhere since, so the
  // expected bytes end with the move back.
  screen.moveCursor(10, 24);
  out.clear();
  painter.paint(screen, out);
  EXPECT_EQ(out, "\033[3;2HA\033[3;70HB\033[10;24H");

  // A new colour: set once for the run of cells that have it.
  screen.moveCursor(5, 1);
  // Palette number 12 is bright red, terminal colour 9, sent as 91. The background stays 1 and is
  // not sent again.
  screen.setColours(12, 1);
  screen.writeRaw("ERROR");
  screen.moveCursor(10, 24);
  out.clear();
  painter.paint(screen, out);
  EXPECT_EQ(out, "\033[5;1H\033[91mERROR\033[10;24H");
}

TEST(TerminalPainter, ShowsTheCursorNormallyBeforeMakingItVeryVisible) {
  TerminalPainter painter(ansiTerminal(16));
  Screen screen;
  screen.setCursorVisible(false);
  std::string out;
  painter.paint(screen, out);
  // A first paint sends more than this, so the string is only searched for.
  EXPECT_NE(out.find("\033[?25l"), std::string::npos);

  screen.setCursorVisible(true);
  out.clear();
  painter.paint(screen, out);
  // The normal string turns mode 12 off and the very visible one turns it on; in the other order
  // the cursor would end up merely normal.
  EXPECT_EQ(out, "\033[?12l\033[?25h\033[?12;25h");
}

TEST(TerminalPainter, WritesTheBottomRightCellWithoutScrolling) {
  // A terminal that moves to the next line as soon as the last column is written: the
  // margins are turned off around that cell, or, where they cannot be, it is left alone.
  for (bool canTurnMarginsOff : {true, false}) {
    SCOPED_TRACE(canTurnMarginsOff ? "margins off around it" : "no margin control");
    TerminalCapabilities caps = ansiTerminal(16);
    caps.eatsNewline = false;
    if (!canTurnMarginsOff) caps.marginsOff = caps.marginsOn = "";
    TerminalPainter painter(caps);
    // The terminal is exactly as large as the screen, so the screen's last cell is the one that
    // could scroll.
    ShownTerminal terminal(kRows, kColumns, false);
    Screen screen;
    screen.moveCursor(kRows, kColumns - 1);
    screen.writeRaw("XY");
    screen.moveCursor(1, 1);
    std::string out;
    painter.paint(screen, out);
    terminal.feed(out);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(terminal.at(kRows, kColumns - 1).ch, 'X');
    // Without margin control the corner keeps the blank the model started with.
    EXPECT_EQ(terminal.at(kRows, kColumns).ch, canTurnMarginsOff ? 'Y' : ' ');
  }
}

TEST(TerminalPainter, LeavesTheTerminalPlainAndItsCursorShown) {
  TerminalPainter painter(ansiTerminal(16));
  Screen screen;
  screen.setColours(14, 1);
  screen.clear();
  screen.setCursorVisible(false);
  std::string out;
  painter.paint(screen, out);
  out.clear();
  painter.leave(out);
  // Attributes go first, then the original colours, then the normal cursor rather than the very
  // visible one.
  EXPECT_EQ(out, "\033[m\033[39;49m\033[?12l\033[?25h");
}

}  // namespace
}  // namespace league
