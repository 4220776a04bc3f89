/*
 * Keeps a grid of coloured characters and a 1-based cursor where the next write starts. Text
 * enters through writeText, which may first break the line, then writeRaw fills cells and calls
 * endLine at the right edge, which scrolls from row 24 down. Every cursor change stays within 25
 * by 80, so cell writes index without checks.
 */
#include "console/screen.h"

#include <algorithm>

namespace league {

Screen::Screen() {
  clear();
}

void Screen::clear() {
  // One row of blanks, copied to the others.
  cells_[0].fill(Cell{' ', fg_, bg_});
  for (int r = 1; r < kRows; ++r) cells_[r] = cells_[0];
  row_ = 1;
  column_ = 1;
}

void Screen::setColours(std::uint8_t fg, std::uint8_t bg) {
  fg_ = fg;
  bg_ = bg;
}

void Screen::moveCursor(int row, int column) {
  row_ = std::clamp(row, 1, kRows);
  column_ = std::clamp(column, 1, kColumns);
}

void Screen::setCursorShape(int startLine, int endLine) {
  shapeStart_ = startLine;
  shapeEnd_ = endLine;
}

void Screen::writeText(std::string_view text) {
  const int length = static_cast<int>(text.size());
  // From column 75, six characters end at column 80 and stay; seven would reach 81, so they move
  // down. A text over 80 long wraps from where it stands.
  if (column_ + length - 1 > kColumns && length <= kColumns) endLine();
  writeRaw(text);
}

void Screen::writeRaw(std::string_view text) {
  // As many characters at a time as the row has room for.
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t room = static_cast<std::size_t>(kColumns - column_ + 1);
    const std::size_t n = std::min(room, text.size() - i);
    Cell* cell = &cells_[row_ - 1][column_ - 1];
    const char* from = text.data() + i;
    const std::uint8_t fg = fg_;
    const std::uint8_t bg = bg_;
    for (std::size_t k = 0; k < n; ++k) {
      cell[k].ch = from[k];
      cell[k].fg = fg;
      cell[k].bg = bg;
    }
    i += n;
    // Wrapping as soon as column 80 is filled keeps room at 1 or more, so the loop advances on
    // each pass.
    if (n == room) {
      endLine();
    } else {
      column_ += static_cast<int>(n);
    }
  }
}

void Screen::writeChar(char c) {
  cells_[row_ - 1][column_ - 1] = Cell{c, fg_, bg_};
  if (column_ == kColumns) {
    endLine();
  } else {
    ++column_;
  }
}

void Screen::tabTo(int column) {
  column = std::clamp(column, 1, kColumns);
  if (column_ > column) endLine();
  if (column_ < column) {
    // The blanks stay on this row: column is at most 80.
    Cell* cell = &cells_[row_ - 1][column_ - 1];
    for (int k = 0; k < column - column_; ++k) cell[k] = Cell{' ', fg_, bg_};
    column_ = column;
  }
}

void Screen::endLine() {
  column_ = 1;
  // Row 25 takes this branch too: rows 1 to 24 scroll and the cursor lands on row 24.
  if (row_ >= kScrollRows) {
    scroll();
    row_ = kScrollRows;
  } else {
    ++row_;
  }
}

void Screen::rubOut() {
  if (column_ > 1) {
    --column_;
  } else if (row_ > 1) {
    --row_;
    column_ = kColumns;
  } else {
    return;
  }
  cells_[row_ - 1][column_ - 1] = Cell{' ', fg_, bg_};
}

void Screen::scroll() {
  // Rows 2 to 24 move up one, front to back, so each row is read before it is overwritten.
  std::copy(cells_.begin() + 1, cells_.begin() + kScrollRows, cells_.begin());
  cells_[kScrollRows - 1].fill(Cell{' ', fg_, bg_});
}

std::string Screen::rowText(int row) const {
  return text(row, 1, kColumns);
}

std::string Screen::text(int row, int column, int count) const {
  std::string out;
  for (int c = column; c < column + count && c <= kColumns; ++c) out += cell(row, c).ch;
  return out;
}

}  // namespace league
