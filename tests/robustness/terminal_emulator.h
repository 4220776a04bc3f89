// A small terminal of 25 x 80 cells that understands what ncurses sends to an xterm-like
// terminal: cursor addressing and movement, erasing, inserting and deleting characters and
// lines, scrolling regions, repeats, insert mode, autowrap, the alternate screen and the cursor
// visibility. Colours and other attributes are read and dropped: the tests that use it look at
// the characters, at whether the alternate screen was left and at whether the cursor is shown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace league::robustness {

class TerminalEmulator {
 public:
  TerminalEmulator(int rows = 25, int columns = 80);

  // Interprets the bytes the program wrote, in order; a sequence may be split across calls.
  void feed(std::string_view bytes);

  // Row r (1-based) without its trailing blanks.
  std::string row(int r) const;
  // Every row, each ended by a line feed, for messages of failing tests.
  std::string dump() const;
  bool contains(std::string_view text) const;

  bool onAlternateScreen() const { return alternate_; }
  bool cursorVisible() const { return cursorVisible_; }

 private:
  enum class State { kGround, kEscape, kCsi, kString, kStringEscape, kSkipOne };

  void print(char c);
  void lineFeed();
  void reverseLineFeed();
  void scrollUp(int top, int bottom, int n);
  void scrollDown(int top, int bottom, int n);
  void control(char c);
  void escape(char c);
  void csi(char final);
  void mode(bool set);
  int param(std::size_t i, int fallback) const;
  void clamp();
  std::string blankLine() const { return std::string(static_cast<std::size_t>(columns_), ' '); }

  int rows_;
  int columns_;
  std::vector<std::string> lines_;
  std::vector<std::string> savedMain_;
  int row_ = 0;
  int column_ = 0;
  bool wrapPending_ = false;
  int top_ = 0;
  int bottom_;
  int savedRow_ = 0;
  int savedColumn_ = 0;
  bool autowrap_ = true;
  bool insertMode_ = false;
  bool alternate_ = false;
  bool cursorVisible_ = true;
  char lastPrinted_ = ' ';

  State state_ = State::kGround;
  std::string params_;
  std::vector<int> numbers_;
  bool privateMode_ = false;
};

}  // namespace league::robustness
