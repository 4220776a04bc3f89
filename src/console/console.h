// The screen and keyboard operations every dialogue is built from: writing at the cursor,
// the number display form, and the three kinds of question.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/display.h"
#include "console/keys.h"
#include "console/screen.h"

namespace league {

// How a question is asked: with "? " after the prompt, and whether the cursor moves to the
// next row once the answer is complete.
struct Ask {
  bool questionMark;
  bool newLine;
};
inline constexpr Ask kPlainQuestion{false, true};
inline constexpr Ask kYesNoQuestion{true, true};
inline constexpr Ask kFieldQuestion{false, false};

class Console {
 public:
  Console(KeySource& keys, Display& display) : keys_(keys), display_(display) {}

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  void clearScreen() { screen_.clear(); }
  void setColours(int fg, int bg);
  void moveCursor(int row, int column) { screen_.moveCursor(row, column); }
  void hideCursor() {
    hidden_ = true;
    screen_.setCursorVisible(false);
  }
  void setCursorShape(int startLine, int endLine) { screen_.setCursorShape(startLine, endLine); }
  void writeText(std::string_view text) { screen_.writeText(text); }
  void writeNumber(float x);
  void tabTo(int column) { screen_.tabTo(column); }
  void endLine() { screen_.endLine(); }
  // moveCursor and writeText together: the most common step of every screen.
  void writeAt(int row, int column, std::string_view text);

  std::string askText(std::string_view prompt, Ask how);
  float askNumber(std::string_view prompt, Ask how);
  // The whole answer line, unchanged; the cursor then goes to the next row.
  std::string askLine(std::string_view prompt);

  // Waits for one key and returns its character code: 13 for Enter, 27 for Esc, 8 for
  // Backspace, 0 for keys that give no character. Nothing is shown.
  int waitKey();
  // Uses up a key that is already waiting, if any; never waits.
  std::optional<int> pollKey();
  // Shows the screen as it stands now: for a message that stays up while the program works
  // (reading, sorting, printing), since the screen is otherwise shown only when a key is read.
  void refresh();
  // What sends the printer's held-back bytes each time the screen is shown, so that nothing
  // printed waits in the program while the operator is asked for a key or the program pauses.
  // The console knows no printer: the menu's frame hands it the printer's flush.
  void flushPrinterOnShow(std::function<void()> flush) { flushPrinter_ = std::move(flush); }

 private:
  std::string readAnswerLine();
  std::string ask(std::string_view prompt, Ask how);
  // Sends what the printer holds, while the screen that was up when it was printed is still
  // shown, then shows the screen as it stands.
  void show();

  KeySource& keys_;
  Display& display_;
  std::function<void()> flushPrinter_;
  Screen screen_;
  bool hidden_ = false;
};

}  // namespace league
