/*
 * Turns text, numbers and tabs into bytes that go through emit() to the port, singly or in runs,
 * while column_ counts the characters on the current line from 0 and a full line of 80 is ended at
 * once.
 */
#include "console/printer.h"

#include <algorithm>

#include "console/league_error.h"
#include "console/number_form.h"

namespace league {

void Printer::emit(unsigned char byte) {
  if (!runs_) {
    port_.send(byte);
    return;
  }
  if (held_.empty()) {
    held_.reserve(kRunLength);
    heldColumns_.reserve(kRunLength);
  }
  held_.push_back(byte);
  heldColumns_.push_back(static_cast<std::uint8_t>(column_));
  if (held_.size() >= kRunLength) flush();
}

void Printer::flush() {
  if (held_.empty()) return;
  std::size_t sent = 0;
  try {
    port_.sendRun(held_.data(), held_.size(), sent);
  } catch (...) {
    // Held bytes from the first unsent one on are dropped, so column_ goes back to its value
    // before that byte.
    if (sent < heldColumns_.size()) column_ = heldColumns_[sent];
    held_.clear();
    heldColumns_.clear();
    throw;
  }
  held_.clear();
  heldColumns_.clear();
}

void Printer::lineEnd() {
  emit('\r');
  emit('\n');
  column_ = 0;
}

void Printer::put(unsigned char byte) {
  // A line end that an error stopped is still owed before the next character.
  if (column_ >= kPrinterWidth) lineEnd();
  emit(byte);
  if (byte >= 32) ++column_;
  if (column_ == kPrinterWidth) lineEnd();
}

void Printer::printText(std::string_view text) {
  const int length = static_cast<int>(text.size());
  if (column_ + length > kPrinterWidth && length <= kPrinterWidth) lineEnd();
  for (char c : text) put(static_cast<unsigned char>(c));
}

void Printer::printNumber(float x) {
  printText(displayNumber(x));
}

void Printer::printTab(int column) {
  // Without the upper bound, column 81 would loop forever: put() sets column_ back to 0 on
  // reaching 80.
  column = std::clamp(column, 1, kPrinterWidth);
  if (column_ > column - 1) lineEnd();
  while (column_ < column - 1) put(' ');
}

void Printer::printEndLine() {
  lineEnd();
}

void Printer::endJob() {
  flush();
  port_.endJob();
}

void Printer::abandonJob() {
  // A printer error while sending the held bytes must not keep the port from being released.
  try {
    flush();
  } catch (const LeagueError&) {
  }
  port_.abandonJob();
}

}  // namespace league
