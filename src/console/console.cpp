/*
 * Carries the dialogue between program and operator. Writing changes only the screen model; the
 * display gets it when show() runs, which happens before each key that is waited for. The
 * questions all go through ask(), which writes the prompt and reads one line, and differ in how
 * that line becomes a value.
 */
#include "console/console.h"

#include "console/answer.h"
#include "console/number_form.h"

namespace league {

void Console::show() {
  // Until a flush is handed over the function is empty, and calling it would throw.
  if (flushPrinter_) flushPrinter_();
  display_.show(screen_);
}

void Console::refresh() {
  show();
}

void Console::setColours(int fg, int bg) {
  screen_.setColours(static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg));
}

void Console::writeNumber(float x) {
  screen_.writeText(displayNumber(x));
}

void Console::writeAt(int row, int column, std::string_view text) {
  moveCursor(row, column);
  writeText(text);
}

std::string Console::readAnswerLine() {
  // The cursor shows while the operator types, even when it is otherwise hidden.
  screen_.setCursorVisible(true);
  std::string line;
  for (;;) {
    show();
    int key = keys_.waitKey();
    if (key == kKeyEnter) break;
    if (key == kKeyBackspace || key == kKeyLeft) {
      if (!line.empty()) {
        line.pop_back();
        screen_.rubOut();
      }
    } else if (key == kKeyEscape) {
      // Rubs out one character at a time, so the prompt before the answer stays.
      while (!line.empty()) {
        line.pop_back();
        screen_.rubOut();
      }
    } else if (key >= 32 && key <= 126) {
      // At 255 characters further ones are dropped, but Enter and the erasing keys still work.
      if (static_cast<int>(line.size()) < kMaxAnswerLength) {
        line += static_cast<char>(key);
        screen_.writeChar(static_cast<char>(key));
      }
    }
    // Any other key gives no character and is ignored while typing.
  }
  screen_.setCursorVisible(!hidden_);
  return line;
}

std::string Console::ask(std::string_view prompt, Ask how) {
  screen_.writeRaw(prompt);
  if (how.questionMark) screen_.writeRaw("? ");
  std::string line = readAnswerLine();
  if (how.newLine) screen_.endLine();
  return line;
}

std::string Console::askText(std::string_view prompt, Ask how) {
  return textFromAnswer(ask(prompt, how));
}

float Console::askNumber(std::string_view prompt, Ask how) {
  return numberFromAnswer(ask(prompt, how));
}

std::string Console::askLine(std::string_view prompt) {
  return ask(prompt, kPlainQuestion);
}

int Console::waitKey() {
  show();
  int key = keys_.waitKey();
  return key > 0xff ? 0 : key;
}

std::optional<int> Console::pollKey() {
  auto key = keys_.pollKey();
  // 0 is a key without a character; an empty result means no key was waiting.
  if (key && *key > 0xff) return 0;
  return key;
}

}  // namespace league
