#include "console/screen.h"

#include <algorithm>

namespace league {

Screen::Screen() {
  clear();
}

void Screen::clear() {
  for (auto& row : cells_) row.fill(Cell{' ', fg_, bg_});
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
  if (column_ + length - 1 > kColumns && length <= kColumns) endLine();
  writeRaw(text);
}

void Screen::writeRaw(std::string_view text) {
  for (char c : text) writeChar(c);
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
  while (column_ < column) writeChar(' ');
}

void Screen::endLine() {
  column_ = 1;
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
  std::move(cells_.begin() + 1, cells_.begin() + kScrollRows, cells_.begin());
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
