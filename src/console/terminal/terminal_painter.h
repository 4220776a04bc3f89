// Turns the Screen model into the bytes a terminal needs to show it, sending only what changed.
//
// The painter knows what the terminal shows (the screen it painted last, the colours and bold
// it left set, where it left the cursor and whether the cursor is shown) and writes the
// shortest plain sequence that takes the terminal from there to a new screen: for each row,
// the runs of cells that differ, each reached with one cursor address, colours set only where
// they change, then the cursor's look and place. The terminal's own control strings come in a
// TerminalCapabilities, read from its description by the backend; the painter itself knows no
// terminal, so it can be tested on any bytes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "console/screen.h"

namespace league {

// How one palette colour is drawn on a terminal.
struct TerminalColour {
  // The terminal's colour number (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta,
  // 6 cyan, 7 white; 8 to 15 their bright forms); -1 is the terminal's own default colour.
  int number;
  // A bright colour the terminal cannot show: draw the text bold instead. Only a foreground
  // can stand in this way; a bright background falls back to its base colour.
  bool bold;
  bool operator==(const TerminalColour&) const = default;
};

// The colour for palette number 0 to 15 (or kDefaultColour) on a terminal with
// terminalColours colours: with 16 or more the bright colours are colours 8 to 15, with 8 they
// are the base colours drawn bold, and with none there is only the bold. Other numbers use
// their low four bits.
TerminalColour mapColour(int paletteNumber, int terminalColours);

// The control strings of one terminal, padding already taken out. An empty string is a
// control the terminal does not have.
struct TerminalCapabilities {
  int colours = 0;              // how many colours it shows; 0 for none
  bool defaultColours = false;  // it has colours of its own to go back to (colour -1)
  bool boldWithColours = true;  // bold may be mixed with colours
  bool autoMargins = false;     // writing the last column moves to the next line
  bool eatsNewline = false;     // ... but only once the next character comes
  std::string clearScreen;      // clears and homes the cursor
  std::string normal;           // every attribute off
  std::string originalColours;  // the terminal's own colours again
  std::string bold;
  std::string cursorHidden;
  std::string cursorNormal;
  std::string cursorVeryVisible;
  std::string marginsOff;  // auto margins off and on again, for the bottom-right cell
  std::string marginsOn;
  // Cursor addressing (0-based row and column) and colour setting; the colour functions are
  // empty on a terminal without colours.
  std::function<std::string(int row, int column)> moveTo;
  std::function<std::string(int colour)> foreground;
  std::function<std::string(int colour)> background;
};

class TerminalPainter {
 public:
  explicit TerminalPainter(TerminalCapabilities capabilities);

  // The terminal's size in rows and columns; the screen is shown at its top left.
  void setSize(int rows, int columns);
  // The bytes that show `screen`: only what differs from the screen painted last, or all of it
  // (the terminal cleared first) when the terminal's contents are not known.
  void paint(const Screen& screen, std::string& out);
  // The terminal may hold anything now (resized, continued after a stop, written by someone
  // else): the next paint clears it and paints everything.
  void forget();
  // Keeps the screen as the one to show, without painting it (while the terminal is too
  // small to show it).
  void remember(const Screen& screen);
  bool hasScreen() const { return haveScreen_; }
  // The bytes that paint the screen painted or remembered last afresh, everything.
  void repaint(std::string& out);
  // The bytes that clear the terminal and show one line of text at the top left in the
  // terminal's own colours, the cursor hidden. The screen painted last is kept for repaint().
  void paintMessage(std::string_view text, std::string& out);
  // The bytes that leave the terminal in its normal state: attributes off, its own colours,
  // the cursor shown normally.
  void leave(std::string& out);

 private:
  struct Attributes {
    int fg;
    int bg;
    bool bold;
    bool operator==(const Attributes&) const = default;
  };
  const Attributes& attributesOf(const Cell& cell) const {
    return cellAttributes_[colourIndex(cell.fg) * 17 + colourIndex(cell.bg)];
  }
  static int colourIndex(std::uint8_t colour) {
    return colour == kDefaultColour ? 16 : colour & 15;
  }
  Attributes attributesFor(int fg, int bg) const;
  void setAttributes(const Attributes& wanted, std::string& out);
  void resetAttributes(std::string& out);
  void moveCursor(int row, int column, std::string& out);
  void putCell(int row, int column, const Cell& cell, std::string& out);
  void paintRun(const Screen& screen, int row, int first, int last, std::string& out);
  void setCursorVisibility(int visibility, std::string& out);
  const std::string& colourString(bool foreground, int colour);

  TerminalCapabilities caps_;
  int rows_ = kRows;
  int columns_ = kColumns;
  // What the terminal shows, when known_; kept for a repaint when not.
  Screen shown_;
  bool haveScreen_ = false;
  bool known_ = false;
  // The attributes of every pair of palette colours (and the default colour, index 16).
  std::array<Attributes, 17 * 17> cellAttributes_{};
  // The attributes the terminal has set, when known.
  std::optional<Attributes> attributes_;
  // Where the terminal's cursor is (0-based), when known.
  int cursorRow_ = -1;
  int cursorColumn_ = -1;
  // -1 not known, 0 hidden, 1 normal, 2 very visible.
  int cursorVisibility_ = -1;
  // Cursor addresses and colour strings, worked out once each.
  std::array<std::string, kRows * kColumns> moves_;
  std::array<bool, kRows * kColumns> moveKnown_{};
  std::array<std::optional<std::string>, 17> foregrounds_;
  std::array<std::optional<std::string>, 17> backgrounds_;
};

}  // namespace league
