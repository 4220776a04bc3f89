#include "console/terminal/terminal_painter.h"

#include <cstring>
#include <utility>

namespace league {

namespace {

// The terminal colours of palette colours 0 to 7 (black, blue, green, cyan, red, magenta,
// brown, white).
constexpr int kBaseColours[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Unchanged cells between two changed ones that are written again rather than skipped with
// a cursor address, which takes about as many bytes.
constexpr int kJoinGap = 6;

char cellCharacter(char c) {
  // Anything but a printable character would take more than one cell on the terminal.
  const unsigned char u = static_cast<unsigned char>(c);
  return u >= 32 && u <= 126 ? c : '?';
}

}  // namespace

TerminalColour mapColour(int paletteNumber, int terminalColours) {
  if (paletteNumber == kDefaultColour) return {-1, false};
  const int n = paletteNumber & 15;
  const bool bright = n >= 8;
  const int base = kBaseColours[n & 7];
  if (terminalColours >= 16) return {bright ? base + 8 : base, false};
  if (terminalColours >= 8) return {base, bright};
  return {-1, bright};
}

TerminalPainter::TerminalPainter(TerminalCapabilities capabilities)
    : caps_(std::move(capabilities)) {
  for (int fg = 0; fg < 17; ++fg)
    for (int bg = 0; bg < 17; ++bg)
      cellAttributes_[fg * 17 + bg] =
          attributesFor(fg == 16 ? kDefaultColour : fg, bg == 16 ? kDefaultColour : bg);
}

void TerminalPainter::setSize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
}

void TerminalPainter::forget() {
  known_ = false;
  attributes_.reset();
  cursorRow_ = -1;
  cursorColumn_ = -1;
  cursorVisibility_ = -1;
}

void TerminalPainter::remember(const Screen& screen) {
  shown_ = screen;
  haveScreen_ = true;
  known_ = false;
}

void TerminalPainter::repaint(std::string& out) {
  known_ = false;
  paint(shown_, out);
}

TerminalPainter::Attributes TerminalPainter::attributesFor(int paletteFg, int paletteBg) const {
  const TerminalColour fg = mapColour(paletteFg, caps_.colours);
  const TerminalColour bg = mapColour(paletteBg, caps_.colours);
  if (caps_.colours <= 0) return {-1, -1, fg.bold};
  Attributes a{fg.number, bg.number, fg.bold && caps_.boldWithColours};
  // Without colours of its own the terminal shows white on black for the default ones.
  if (!caps_.defaultColours) {
    if (a.fg < 0) a.fg = 7;
    if (a.bg < 0) a.bg = 0;
  }
  return a;
}

const std::string& TerminalPainter::colourString(bool foreground, int colour) {
  const int index = colour < 0 || colour > 15 ? 0 : colour + 1;
  std::optional<std::string>& cached = foreground ? foregrounds_[index] : backgrounds_[index];
  if (!cached) {
    const auto& set = foreground ? caps_.foreground : caps_.background;
    cached = set ? set(colour) : std::string();
  }
  return *cached;
}

void TerminalPainter::resetAttributes(std::string& out) {
  out += caps_.normal;
  if (caps_.colours > 0) out += caps_.originalColours;
  attributes_ = Attributes{-1, -1, false};
}

void TerminalPainter::setAttributes(const Attributes& wanted, std::string& out) {
  if (attributes_ && *attributes_ == wanted) return;
  // Bold and a colour can only be taken back to the terminal's own by turning everything off.
  if (!attributes_ || (attributes_->bold && !wanted.bold) ||
      (wanted.fg < 0 && attributes_->fg >= 0) || (wanted.bg < 0 && attributes_->bg >= 0)) {
    resetAttributes(out);
  }
  Attributes& now = *attributes_;
  if (wanted.bold && !now.bold) out += caps_.bold;
  if (wanted.fg >= 0 && wanted.fg != now.fg) out += colourString(true, wanted.fg);
  if (wanted.bg >= 0 && wanted.bg != now.bg) out += colourString(false, wanted.bg);
  now = wanted;
}

void TerminalPainter::moveCursor(int row, int column, std::string& out) {
  if (row == cursorRow_ && column == cursorColumn_) return;
  const int index = row * kColumns + column;
  if (!moveKnown_[index]) {
    moves_[index] = caps_.moveTo ? caps_.moveTo(row, column) : std::string();
    moveKnown_[index] = true;
  }
  out += moves_[index];
  cursorRow_ = row;
  cursorColumn_ = column;
}

void TerminalPainter::putCell(int row, int column, const Cell& cell, std::string& out) {
  setAttributes(attributesOf(cell), out);
  const char c = cellCharacter(cell.ch);
  if (column + 1 >= columns_) {
    // The terminal's last column: the cursor is left waiting to wrap, or has wrapped.
    if (caps_.autoMargins && !caps_.eatsNewline && row + 1 >= rows_) {
      // The bottom-right cell would scroll the whole terminal up a line, unless the margins
      // can be turned off around it; without that it is left as it is.
      if (caps_.marginsOff.empty()) return;
      out += caps_.marginsOff;
      out += c;
      out += caps_.marginsOn;
    } else {
      out += c;
    }
    cursorRow_ = -1;
    cursorColumn_ = -1;
    return;
  }
  out += c;
  ++cursorColumn_;
}

void TerminalPainter::paintRun(const Screen& screen, int row, int first, int last,
                               std::string& out) {
  if (row > rows_ || first > columns_) return;
  if (last > columns_) last = columns_;
  moveCursor(row - 1, first - 1, out);
  const Cell* cells = &screen.cell(row, 1);
  for (int column = first; column <= last; ++column)
    putCell(row - 1, column - 1, cells[column - 1], out);
}

void TerminalPainter::setCursorVisibility(int visibility, std::string& out) {
  if (visibility == cursorVisibility_) return;
  const int before = cursorVisibility_;
  cursorVisibility_ = visibility;
  if (visibility == 0) {
    out += caps_.cursorHidden;
  } else if (visibility == 1) {
    out += caps_.cursorNormal;
  } else {
    // A block cursor where the terminal has one, else its normal cursor. On many terminals
    // the very visible cursor only changes the cursor's look and leaves a hidden cursor
    // hidden, so the normal visible cursor is asked for first.
    if (before != 1) out += caps_.cursorNormal;
    out += caps_.cursorVeryVisible;
  }
}

void TerminalPainter::paint(const Screen& screen, std::string& out) {
  static const Screen blank;
  const Screen* before = known_ ? &shown_ : nullptr;
  if (!before) {
    // The terminal's contents are not known: clear it, in its own colours, and paint every
    // cell the clear did not leave right.
    resetAttributes(out);
    if (!caps_.clearScreen.empty()) {
      out += caps_.clearScreen;
      cursorRow_ = 0;
      cursorColumn_ = 0;
      if (caps_.defaultColours || caps_.colours <= 0) before = &blank;
    }
  }
  for (int row = 1; row <= kRows; ++row) {
    const Cell* now = &screen.cell(row, 1);
    if (!before) {
      paintRun(screen, row, 1, kColumns, out);
      continue;
    }
    const Cell* was = &before->cell(row, 1);
    if (std::memcmp(now, was, sizeof(Cell) * kColumns) == 0) continue;
    // The runs of changed cells, two runs joined where only a few unchanged cells part them.
    int column = 1;
    while (column <= kColumns) {
      while (column <= kColumns && now[column - 1] == was[column - 1]) ++column;
      if (column > kColumns) break;
      const int first = column;
      int last = column;
      for (int gap = 0; column <= kColumns && gap <= kJoinGap; ++column) {
        if (now[column - 1] == was[column - 1]) {
          ++gap;
        } else {
          gap = 0;
          last = column;
        }
      }
      column = last + 1;
      paintRun(screen, row, first, last, out);
    }
  }
  setCursorVisibility(screen.cursorVisible() ? 2 : 0, out);
  int cursorRow = screen.cursorRow();
  int cursorColumn = screen.cursorColumn();
  if (cursorRow > rows_) cursorRow = rows_;
  if (cursorColumn > columns_) cursorColumn = columns_;
  if (cursorRow >= 1 && cursorColumn >= 1 && cursorRow <= kRows && cursorColumn <= kColumns)
    moveCursor(cursorRow - 1, cursorColumn - 1, out);
  if (&screen != &shown_) shown_ = screen;
  haveScreen_ = true;
  known_ = true;
}

void TerminalPainter::paintMessage(std::string_view text, std::string& out) {
  known_ = false;
  resetAttributes(out);
  if (!caps_.clearScreen.empty()) {
    out += caps_.clearScreen;
  } else {
    cursorRow_ = -1;
    moveCursor(0, 0, out);
  }
  // On a very narrow terminal the text wraps; its end may not fit, which does no harm.
  out += text;
  cursorRow_ = -1;
  cursorColumn_ = -1;
  setCursorVisibility(0, out);
}

void TerminalPainter::leave(std::string& out) {
  resetAttributes(out);
  attributes_.reset();
  setCursorVisibility(1, out);
}

}  // namespace league
