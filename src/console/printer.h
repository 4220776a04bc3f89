// The printer operations: text, tabs and line ends sent one character at a time over a
// PrinterPort, with the printer's column counted and the 80-character line kept.
#pragma once

#include <string_view>

namespace league {

// One printer destination. send() raises the printer error numbers (27 out of paper,
// 57 input/output failure or no printer, 24 time-out) as a LeagueError, examined after
// every character.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual void send(unsigned char byte) = 0;
  // The end of one report: a destination that takes whole jobs delivers it now.
  virtual void endJob() {}
  // A report abandoned half-way by an error: release the destination without raising.
  virtual void abandonJob() {}
};

inline constexpr int kPrinterWidth = 80;

class Printer {
 public:
  explicit Printer(PrinterPort& port) : port_(port) {}

  // Applies the fit rule first: a text of at most 80 characters that would pass the end of
  // the line starts on a new line.
  void printText(std::string_view text);
  void printNumber(float x);
  // The next character prints in column n.
  void printTab(int column);
  void printEndLine();

  void endJob();
  void abandonJob();
  int column() const { return column_; }

 private:
  void put(unsigned char byte);
  void lineEnd();

  PrinterPort& port_;
  int column_ = 0;
};

}  // namespace league
