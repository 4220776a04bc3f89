// The real terminal: shows the Screen model and reads the keyboard, with ncurses.
//
// Only this backend knows about the terminal. It shows the 25 x 80 cells of a Screen at the
// top left of the terminal, turns the terminal's keys into the keys the console knows, and
// restores the terminal when the program ends. SIGINT, SIGTERM, SIGHUP and SIGQUIT only set a
// flag; the next key read sees it and throws InputClosed, so the program leaves through its
// normal exit path. Ctrl-Z (SIGTSTP) also only sets a flag: the next key read gives the
// terminal back and stops the program, and once it is continued paints the screen again. This
// header does not include curses, so its users stay free of the curses macros.
//
// Curses takes over the terminal, reads its keys and gives it back; the screen itself is
// painted by a TerminalPainter from the terminal's own description, with only the cells that
// changed and in one write() per screen update. Curses' own drawing is never used: for a
// typed key it costs several times the rest of the program's work.
#pragma once

#include <optional>
#include <string>

#include "console/display.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/terminal/terminal_painter.h"

// The curses screen type, declared here so that this header need not include curses.
struct screen;

namespace league {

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
  // The terminal's size as the kernel has it now.
  void readSize();
  // A window-size change that has come: the size read again and everything painted afresh.
  void takeResize();
  void draw(const Screen& screen);
  void drawEnlargeRequest();
  void redraw();
  bool bigEnough() const;
  // Sends the bytes to the terminal in one write() where it takes them at once.
  void send(const std::string& bytes);
  // Tells curses where the cursor is, so that its own moves on giving the terminal back start
  // from the right place.
  void leaveForCurses();
  void throwIfStopped() const;

  struct screen* term_ = nullptr;
  bool restored_ = false;
  int rows_ = 0;
  int columns_ = 0;
  std::optional<TerminalPainter> painter_;
  std::string out_;
  bool showingRequest_ = false;
  int earlyErrors_ = 0;
  // The last key read failed with a reason (a signal, input made non-blocking).
  bool failedRead_ = false;
};

}  // namespace league
