// The 25 x 80 text screen as the operator sees it: cells with colours, the cursor, its
// visibility and shape. Every rule of how text flows (the fit rule, wrapping at column 80,
// scrolling of rows 1 to 24 only, tabTo) lives here; a terminal backend only copies cells.
//
// Rows and columns are 1-based. Row 25 is never scrolled.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace league {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kScrollRows = 24;

// Colour numbers of the 16-colour text palette.
inline constexpr std::uint8_t kBlue = 1;
inline constexpr std::uint8_t kLightGreen = 10;
inline constexpr std::uint8_t kLightRed = 12;
inline constexpr std::uint8_t kYellow = 14;
// The display's own default colour, before any colours are set.
inline constexpr std::uint8_t kDefaultColour = 255;

struct Cell {
  char ch = ' ';
  std::uint8_t fg = kDefaultColour;
  std::uint8_t bg = kDefaultColour;
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  Screen();

  void clear();
  void setColours(std::uint8_t fg, std::uint8_t bg);
  void moveCursor(int row, int column);
  void setCursorVisible(bool visible) { cursorVisible_ = visible; }
  void setCursorShape(int startLine, int endLine);

  // Writes text at the cursor with the fit rule: a text that does not fit in the rest of the
  // row but is at most 80 characters long starts on the next row.
  void writeText(std::string_view text);
  // Writes text from the cursor without the fit rule (prompts and echoed answers).
  void writeRaw(std::string_view text);
  void writeChar(char c);
  // Moves right to column n by writing blanks, first to the next row if already past it.
  void tabTo(int column);
  // Cursor to column 1 of the next row, scrolling rows 1 to 24 from row 24.
  void endLine();
  // Steps the cursor back one place (to column 80 of the row above from column 1) and blanks
  // the cell there: how a typed character is rubbed out.
  void rubOut();

  const Cell& cell(int row, int column) const { return cells_[row - 1][column - 1]; }
  // The characters of one row, all 80 of them.
  std::string rowText(int row) const;
  // The characters of one row from a column, count characters long.
  std::string text(int row, int column, int count) const;

  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  std::uint8_t foreground() const { return fg_; }
  std::uint8_t background() const { return bg_; }
  bool cursorVisible() const { return cursorVisible_; }
  int cursorStartLine() const { return shapeStart_; }
  int cursorEndLine() const { return shapeEnd_; }

 private:
  void scroll();

  std::array<std::array<Cell, kColumns>, kRows> cells_{};
  int row_ = 1;
  int column_ = 1;
  std::uint8_t fg_ = kDefaultColour;
  std::uint8_t bg_ = kDefaultColour;
  bool cursorVisible_ = true;
  int shapeStart_ = 6;
  int shapeEnd_ = 7;
};

}  // namespace league
