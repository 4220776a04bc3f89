// The printer operations: text, tabs and line ends sent over a PrinterPort, with the
// printer's column counted and the 80-character line kept. A port that takes runs of bytes
// gets a report in runs: the printer holds the bytes back until the run is long enough, the
// report ends, or the program is about to wait for the operator (the menu's frame hands the
// console this printer's flush), so a report to a file or a pipe costs a few writes, not one
// per byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace league {

// One printer destination. send() raises the printer error numbers (27 out of paper,
// 57 input/output failure or no printer, 24 time-out) as a LeagueError, examined after
// every character.
class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  virtual void send(unsigned char byte) = 0;
  // Sends count bytes in order. An error raises as send() does, once the bytes before the
  // failing one have reached the printer; `sent` then tells how many did.
  virtual void sendRun(const unsigned char* bytes, std::size_t count, std::size_t& sent) {
    for (sent = 0; sent < count; ++sent) send(bytes[sent]);
  }
  // Whether bytes may be held back and handed over in runs.
  virtual bool takesRuns() const { return false; }
  // The end of one report: a destination that takes whole jobs delivers it now.
  virtual void endJob() {}
  // A report abandoned half-way by an error: release the destination without raising.
  virtual void abandonJob() {}
};

inline constexpr int kPrinterWidth = 80;

class Printer {
 public:
  explicit Printer(PrinterPort& port) : port_(port), runs_(port.takesRuns()) {}

  // Applies the fit rule first: a text of at most 80 characters that would pass the end of
  // the line starts on a new line.
  void printText(std::string_view text);
  void printNumber(float x);
  // The next character prints in column n.
  void printTab(int column);
  void printEndLine();

  // Sends the bytes held back. On a printer error the bytes before the failing one are on
  // the paper, the rest are dropped, and the column is the one at the failing byte, as if
  // each byte had gone out on its own.
  void flush();
  // Sends the bytes held back, then ends the job.
  void endJob();
  // Delivers what the report has printed so far (a printer error there is not raised again:
  // the report is being given up already), then releases the destination.
  void abandonJob();
  int column() const { return column_; }

 private:
  // Bytes held back before a run goes out; room for one more line beyond it.
  static constexpr std::size_t kRunLength = 32768;
  static constexpr std::size_t kHeldRoom = kRunLength + 2 * kPrinterWidth + 4;

  void put(unsigned char byte);
  void lineEnd();
  void emit(unsigned char byte);
  // Holds count characters that all fit on the line and all move the column.
  void hold(const unsigned char* bytes, std::size_t count);
  void holdBlanks(int count);
  void startHolding();
  void sendIfFull();
  // The column before held byte n, worked out from the column before the first one.
  int columnBeforeHeld(std::size_t n) const;

  PrinterPort& port_;
  bool runs_;
  int column_ = 0;
  std::vector<unsigned char> held_;
  std::size_t heldCount_ = 0;
  int heldStartColumn_ = 0;
  // Where each line end (CR LF) the printer made stands among the held bytes: a CR or LF
  // inside a text moves no column and ends no line.
  std::vector<std::uint32_t> heldLineEnds_;
};

}  // namespace league
