#include "console/printer.h"

#include <algorithm>

#include "console/number_form.h"

namespace league {

void Printer::lineEnd() {
  port_.send('\r');
  port_.send('\n');
  column_ = 0;
}

void Printer::put(unsigned char byte) {
  // A line end that an error stopped is still owed before the next character.
  if (column_ >= kPrinterWidth) lineEnd();
  port_.send(byte);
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
  column = std::clamp(column, 1, kPrinterWidth);
  if (column_ > column - 1) lineEnd();
  while (column_ < column - 1) put(' ');
}

void Printer::printEndLine() {
  lineEnd();
}

void Printer::endJob() {
  port_.endJob();
}

void Printer::abandonJob() {
  port_.abandonJob();
}

}  // namespace league
