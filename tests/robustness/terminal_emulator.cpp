/*
 * Turns a stream of terminal output bytes into a grid of characters that tests can read back. feed
 * takes one byte at a time through a state machine: plain text goes to print, control bytes to
 * control, and escape sequences to escape or, once their final byte arrives, to csi. These change
 * a shared cursor, scrolling region and set of mode flags. The grid keeps rows_ strings of
 * columns_ characters, indexed from 0, and each edit must leave that shape intact because cells
 * are indexed without bounds checks.
 */
#include "robustness/terminal_emulator.h"

#include <algorithm>
#include <cstdlib>

namespace league::robustness {

// The initialiser list sets columns_ before the body runs, and blankLine() needs it. The scrolling
// region starts as the whole screen, rows 0 to 24 for the default size.
TerminalEmulator::TerminalEmulator(int rows, int columns)
    : rows_(rows), columns_(columns), bottom_(rows - 1) {
  lines_.assign(static_cast<std::size_t>(rows_), blankLine());
}

// A row outside 1 to rows_ gives an empty string.
std::string TerminalEmulator::row(int r) const {
  if (r < 1 || r > rows_) return {};
  std::string line = lines_[static_cast<std::size_t>(r - 1)];
  // On an all-blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole line
  // is erased.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

std::string TerminalEmulator::dump() const {
  std::string out;
  for (int r = 1; r <= rows_; ++r) out += row(r) + "\n";
  return out;
}

// Searches row by row, so text that wraps from one row onto the next is not found.
bool TerminalEmulator::contains(std::string_view text) const {
  for (const std::string& line : lines_) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

void TerminalEmulator::feed(std::string_view bytes) {
  for (char c : bytes) {
    // char may be signed; without the cast, bytes from 0x80 up would compare below 0x20 and be
    // taken for control characters.
    const unsigned char u = static_cast<unsigned char>(c);
    switch (state_) {
      case State::kGround:
        if (u == 0x1b) {
          state_ = State::kEscape;
        } else if (u < 0x20 || u == 0x7f) {
          control(c);
        } else {
          print(c);
        }
        break;
      case State::kEscape:
        escape(c);
        break;
      case State::kCsi:
        if (u >= 0x40 && u <= 0x7e) {
          csi(c);
          state_ = State::kGround;
        } else if (u == 0x1b) {
          // A new ESC abandons the unfinished sequence; its collected params_ are cleared when the
          // next '[' arrives.
          state_ = State::kEscape;
        } else {
          params_ += c;
        }
        break;
      case State::kString:
        // An operating-system command or device control string ends with BEL or ESC \.
        if (u == 0x07) state_ = State::kGround;
        if (u == 0x1b) state_ = State::kStringEscape;
        break;
      case State::kStringEscape:
        // An ESC that no backslash follows does not end the string, so the text after it is still
        // swallowed.
        state_ = u == '\\' ? State::kGround : State::kString;
        break;
      // Drops the byte after an introducer such as ESC (, so that the B of ESC ( B is not printed
      // as text.
      case State::kSkipOne:
        state_ = State::kGround;
        break;
    }
  }
}

// Brings the cursor back onto the grid after a move and cancels a pending wrap, so the next
// character lands where the cursor was put.
void TerminalEmulator::clamp() {
  row_ = std::clamp(row_, 0, rows_ - 1);
  column_ = std::clamp(column_, 0, columns_ - 1);
  wrapPending_ = false;
}

// Wrapping is deferred: a character in the last column leaves the cursor there, and only the next
// one moves to a new row. Filling the bottom right cell therefore does not scroll by itself. With
// autowrap off, later characters overwrite the last column.
void TerminalEmulator::print(char c) {
  if (wrapPending_) {
    wrapPending_ = false;
    column_ = 0;
    lineFeed();
  }
  std::string& line = lines_[static_cast<std::size_t>(row_)];
  if (insertMode_) {
    line.insert(static_cast<std::size_t>(column_), 1, c);
    // Cuts off the character that the insertion pushed past the right edge.
    line.resize(static_cast<std::size_t>(columns_));
  } else {
    line[static_cast<std::size_t>(column_)] = c;
  }
  lastPrinted_ = c;
  if (column_ == columns_ - 1) {
    wrapPending_ = autowrap_;
  } else {
    ++column_;
  }
}

// Rows outside top to bottom keep their places. With rows A B C D, top 0 and bottom 2, erasing A
// gives B C D, and inserting at 2 gives B C blank D.
void TerminalEmulator::scrollUp(int top, int bottom, int n) {
  for (int i = 0; i < n; ++i) {
    lines_.erase(lines_.begin() + top);
    lines_.insert(lines_.begin() + bottom, blankLine());
  }
}

void TerminalEmulator::scrollDown(int top, int bottom, int n) {
  for (int i = 0; i < n; ++i) {
    lines_.erase(lines_.begin() + bottom);
    lines_.insert(lines_.begin() + top, blankLine());
  }
}

// Scrolls only at the region's bottom row. A cursor below the region moves down until the last
// screen row and then stays. The column is left alone, so a new line at the left edge needs a
// carriage return too.
void TerminalEmulator::lineFeed() {
  if (row_ == bottom_) {
    scrollUp(top_, bottom_, 1);
  } else if (row_ < rows_ - 1) {
    ++row_;
  }
}

void TerminalEmulator::reverseLineFeed() {
  if (row_ == top_) {
    scrollDown(top_, bottom_, 1);
  } else if (row_ > 0) {
    --row_;
  }
}

void TerminalEmulator::control(char c) {
  switch (c) {
    case '\r':
      column_ = 0;
      wrapPending_ = false;
      break;
    case '\n':
    case '\v':
    case '\f':
      wrapPending_ = false;
      lineFeed();
      break;
    case '\b':
      if (column_ > 0) --column_;
      wrapPending_ = false;
      break;
    case '\t':
      // Tab stops are 8 columns apart: column 3 goes to 8 and column 8 to 16. From 79 the sum
      // gives 80, which min holds at 79.
      column_ = std::min(columns_ - 1, (column_ / 8 + 1) * 8);
      wrapPending_ = false;
      break;
    default:
      // BEL, the character set shifts and the rest change nothing on the screen.
      break;
  }
}

void TerminalEmulator::escape(char c) {
  // Ground is the default next state; the cases that expect more bytes override it.
  state_ = State::kGround;
  switch (c) {
    case '[':
      params_.clear();
      state_ = State::kCsi;
      break;
    case ']':
    case 'P':
    case '_':
    case '^':
      state_ = State::kString;
      break;
    case '(':
    case ')':
    case '*':
    case '+':
    case '#':
    case '%':
      state_ = State::kSkipOne;
      break;
    case '7':
      savedRow_ = row_;
      savedColumn_ = column_;
      break;
    case '8':
      row_ = savedRow_;
      column_ = savedColumn_;
      clamp();
      break;
    case 'D':
      wrapPending_ = false;
      lineFeed();
      break;
    case 'E':
      column_ = 0;
      wrapPending_ = false;
      lineFeed();
      break;
    case 'M':
      wrapPending_ = false;
      reverseLineFeed();
      break;
    case 'c':
      *this = TerminalEmulator(rows_, columns_);
      break;
    default:
      // Keypad modes and the like.
      break;
  }
}

// Missing, empty and zero parameters all give the fallback, so a cursor address of 0;0 means the
// top left cell just as 1;1 does.
int TerminalEmulator::param(std::size_t i, int fallback) const {
  if (i >= numbers_.size() || numbers_[i] <= 0) return fallback;
  return numbers_[i];
}

void TerminalEmulator::mode(bool set) {
  for (int n : numbers_) {
    if (!privateMode_) {
      if (n == 4) insertMode_ = set;
      continue;
    }
    switch (n) {
      case 7:
        autowrap_ = set;
        break;
      case 25:
        cursorVisible_ = set;
        break;
      case 47:
      case 1047:
      case 1049:
        // The alternate_ check keeps a repeated switch from overwriting savedMain_ with the
        // alternate screen. Only cells are swapped here; the cursor stays where it is.
        if (set && !alternate_) {
          savedMain_ = lines_;
          lines_.assign(static_cast<std::size_t>(rows_), blankLine());
          alternate_ = true;
        } else if (!set && alternate_) {
          lines_ = savedMain_;
          alternate_ = false;
        }
        break;
      default:
        break;
    }
  }
}

// Splits params_ into numbers_, then acts on the final byte. An omitted number is stored as -1:
// "5;;12" gives 5, -1, 12, and an empty string gives a single -1. numbers_ thus has at least one
// element, which lets J and K read numbers_[0] directly.
void TerminalEmulator::csi(char final) {
  privateMode_ = !params_.empty() && (params_[0] == '?' || params_[0] == '>');
  numbers_.clear();
  {
    int value = -1;
    for (char c : params_) {
      if (c >= '0' && c <= '9') {
        value = (value < 0 ? 0 : value * 10) + (c - '0');
      } else if (c == ';' || c == ':') {
        numbers_.push_back(value);
        value = -1;
      }
    }
    numbers_.push_back(value);
  }
  const int n = param(0, 1);
  std::string& line = lines_[static_cast<std::size_t>(row_)];
  const auto at = static_cast<std::size_t>(column_);
  switch (final) {
    case '@':
      line.insert(at, static_cast<std::size_t>(n), ' ');
      line.resize(static_cast<std::size_t>(columns_));
      break;
    case 'A':
      row_ -= n;
      clamp();
      break;
    case 'B':
    case 'e':
      row_ += n;
      clamp();
      break;
    case 'C':
    case 'a':
      column_ += n;
      clamp();
      break;
    case 'D':
      column_ -= n;
      clamp();
      break;
    case 'E':
      row_ += n;
      column_ = 0;
      clamp();
      break;
    case 'F':
      row_ -= n;
      column_ = 0;
      clamp();
      break;
    case 'G':
    case '`':
      column_ = n - 1;
      clamp();
      break;
    case 'd':
      row_ = n - 1;
      clamp();
      break;
    case 'H':
    case 'f':
      row_ = param(0, 1) - 1;
      column_ = param(1, 1) - 1;
      clamp();
      break;
    case 'J': {
      // An omitted parameter is -1 and counts as 0, erase from the cursor to the end. Mode 1
      // includes the cursor's own cell, hence at + 1.
      const int how = std::max(numbers_[0], 0);
      if (how == 0) {
        line.replace(at, line.size() - at, line.size() - at, ' ');
        for (int r = row_ + 1; r < rows_; ++r) lines_[static_cast<std::size_t>(r)] = blankLine();
      } else if (how == 1) {
        line.replace(0, at + 1, at + 1, ' ');
        for (int r = 0; r < row_; ++r) lines_[static_cast<std::size_t>(r)] = blankLine();
      } else {
        for (std::string& l : lines_) l = blankLine();
      }
      break;
    }
    case 'K': {
      const int how = std::max(numbers_[0], 0);
      if (how == 0) line.replace(at, line.size() - at, line.size() - at, ' ');
      if (how == 1) line.replace(0, at + 1, at + 1, ' ');
      if (how == 2) line = blankLine();
      break;
    }
    case 'L':
      // The scroll starts at the cursor row instead of top_, so rows above the cursor stay put.
      // Outside the region no line moves.
      if (row_ >= top_ && row_ <= bottom_) scrollDown(row_, bottom_, n);
      column_ = 0;
      break;
    case 'M':
      if (row_ >= top_ && row_ <= bottom_) scrollUp(row_, bottom_, n);
      column_ = 0;
      break;
    case 'P':
      line.erase(at, std::min(static_cast<std::size_t>(n), line.size() - at));
      // Deleting pulls the rest of the row left; the resize fills the right end with blanks to
      // restore the width.
      line.resize(static_cast<std::size_t>(columns_), ' ');
      break;
    case 'S':
      scrollUp(top_, bottom_, n);
      break;
    case 'T':
      if (!privateMode_) scrollDown(top_, bottom_, n);
      break;
    case 'X':
      line.replace(at, std::min(static_cast<std::size_t>(n), line.size() - at),
                   std::min(static_cast<std::size_t>(n), line.size() - at), ' ');
      break;
    case 'b':
      // Going through print makes repeats obey wrapping and insert mode.
      for (int i = 0; i < n; ++i) print(lastPrinted_);
      break;
    case 'r':
      top_ = param(0, 1) - 1;
      bottom_ = param(1, rows_) - 1;
      // A region needs at least two rows on the screen; otherwise the whole screen is used. On 25
      // rows, 5;20 gives indexes 4 to 19.
      if (top_ < 0 || bottom_ >= rows_ || top_ >= bottom_) {
        top_ = 0;
        bottom_ = rows_ - 1;
      }
      row_ = 0;
      column_ = 0;
      wrapPending_ = false;
      break;
    case 's':
      savedRow_ = row_;
      savedColumn_ = column_;
      break;
    case 'u':
      row_ = savedRow_;
      column_ = savedColumn_;
      clamp();
      break;
    case 'h':
      mode(true);
      break;
    case 'l':
      mode(false);
      break;
    default:
      // Colours (m), window operations (t), reports and the rest leave the cells as they are.
      break;
  }
}

}  // namespace league::robustness
