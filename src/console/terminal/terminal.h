// The real terminal: shows the Screen model with ncurses and reads the keyboard.
//
// Only this backend knows about the terminal. It copies the 25 x 80 cells of a Screen to the
// top left of the terminal, turns the terminal's keys into the keys the console knows, and
// restores the terminal when the program ends. SIGINT, SIGTERM, SIGHUP and SIGQUIT only set a
// flag; the next key read sees it and throws InputClosed, so the program leaves through its
// normal exit path. Ctrl-Z (SIGTSTP) also only sets a flag: the next key read gives the
// terminal back and stops the program, and once it is continued paints the screen again. This
// header does not include curses, so its users stay free of the curses macros.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "console/display.h"
#include "console/keys.h"
#include "console/screen.h"

// The curses screen type, declared here so that this header need not include curses.
struct screen;

namespace league {

// How one palette colour is drawn on a terminal.
struct TerminalColour {
  // The curses colour number; -1 is the terminal's own default colour.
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

// The console key for a key code read from curses: Enter, Backspace, left arrow, Esc and the
// printable characters as themselves, every other key as kOtherKey. Nothing for a code that is
// no key press (ERR, KEY_RESIZE).
std::optional<int> translateKey(int cursesKey);

class Terminal : public KeySource, public Display {
 public:
  // Takes over the terminal on standard input and output. Throws std::runtime_error when it
  // cannot (no terminal, unknown terminal type). A terminal smaller than 80 x 25 is first
  // asked to resize itself and given a moment to do it.
  Terminal();
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Gives the terminal back as it was. Safe to call more than once; the destructor calls it.
  void restore();

  void show(const Screen& screen) override;
  // Throws InputClosed(128 + signal number) after SIGINT, SIGTERM, SIGHUP or SIGQUIT, and
  // InputClosed(1) when the terminal has gone away.
  int waitKey() override;
  std::optional<int> pollKey() override;

  // Whether SIGINT, SIGTERM, SIGHUP or SIGQUIT has arrived, and which one (0 if none).
  static bool stopRequested() { return stopSignal() != 0; }
  static int stopSignal();

 private:
  void askForFullSize();
  void stepAsideIfAsked();
  void draw(const Screen& screen);
  // The curses attributes (colour pair, bold) of a cell's colours.
  std::uint32_t attributesFor(const Cell& cell);
  void drawEnlargeRequest();
  void redraw();
  bool bigEnough() const;
  int pairFor(int fg, int bg);
  void setCursor(int visibility);
  void throwIfStopped() const;
  // Blocks until the terminal has input, a signal came, or the terminal has gone away.
  enum class Wake { kInput, kSignal, kGone };
  Wake waitForInput();

  struct screen* term_ = nullptr;
  bool restored_ = false;
  int colours_ = 0;
  bool defaultColours_ = false;
  // Colour pairs by (foreground + 1) * 17 + (background + 1) over curses colours -1 to 15;
  // -1 means not allocated yet, 0 is the fallback once the pairs have run out.
  std::array<short, 17 * 17> pairs_{};
  short nextPair_ = 1;
  int cursorVisibility_ = -1;
  bool showingRequest_ = false;
  int earlyErrors_ = 0;
  // Whether curses may hold keys already read from the terminal, so that waiting on the
  // terminal itself could miss them.
  bool mayHoldKeys_ = true;
  std::optional<Screen> last_;
  // Whether curses holds last_ as it stands; false when the terminal must be painted afresh.
  bool drawnIsLast_ = false;
};

}  // namespace league
