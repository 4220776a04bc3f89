// The printer destinations: a file or device appended to, or a command that takes each
// report as one job. The destination is chosen once at start-up and opened afresh for every
// report, on its first character, so the program starts and runs even with no printer.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "printer/printer.h"

namespace league {

// How long one character may wait for a device or command that does not take it, and how
// long a command may take to finish its job once the report is complete.
inline constexpr int kPrinterTimeoutMs = 5000;

// The error a printer status byte (as LPGETSTATUS gives it) stands for: 27 when the paper is
// out, 57 when the printer signals an error, 0 when it can go on.
int printerStatusError(int status);

// A file or device, appended to. A regular file is created when missing (except under
// /dev/, where a missing name means the printer is not there). Anything that is not a
// regular file (a printer device, a FIFO, a terminal) is written without blocking, waiting
// at most timeoutMs for each character; a printer device's status is examined after every
// character. Errors: 57 when the destination cannot be opened or a write fails, 27 out of
// paper, 24 time-out. With regularFileOnly (the default PRINTER.TXT) only a plain file is
// written: a link is not followed, and anything else (a FIFO, a device, a folder) is 57.
// Runs of bytes go out in as few writes as the destination takes, except to a printer
// device, which is still examined after every character.
using NewFileLook = int (*)(int fd);

class FilePrinterPort : public PrinterPort {
 public:
  explicit FilePrinterPort(std::string path, int timeoutMs = kPrinterTimeoutMs,
                           bool regularFileOnly = false, NewFileLook look = nullptr);
  ~FilePrinterPort() override;
  FilePrinterPort(const FilePrinterPort&) = delete;
  FilePrinterPort& operator=(const FilePrinterPort&) = delete;

  void send(unsigned char byte) override;
  void sendRun(const unsigned char* bytes, std::size_t count, std::size_t& sent) override;
  bool takesRuns() const override { return true; }
  // Closes the destination; the next report opens it again.
  void endJob() override;
  void abandonJob() override;

  const std::string& path() const { return path_; }

 private:
  void open();
  void close();
  void checkStatus();
  void raiseFor(int writeResult);

  std::string path_;
  int timeoutMs_;
  bool regularFileOnly_;
  NewFileLook look_;
  int fd_ = -1;
  bool regular_ = false;
  bool device_ = false;
  bool pipe_ = false;
  bool statusKnown_ = false;
};

// Each report is piped to `/bin/sh -c command` as one job: the command is started on the
// report's first character with the report on its standard input (its own output goes to
// /dev/null, so it cannot spoil the screen) and judged by its exit status when the report
// ends. Errors: 57 when the command cannot start, stops reading, ends without having read
// the whole job, or fails; 24 when it does not take a character, or does not finish, within
// timeoutMs.
class CommandPrinterPort : public PrinterPort {
 public:
  explicit CommandPrinterPort(std::string command, int timeoutMs = kPrinterTimeoutMs);
  // A job still open is abandoned.
  ~CommandPrinterPort() override;
  CommandPrinterPort(const CommandPrinterPort&) = delete;
  CommandPrinterPort& operator=(const CommandPrinterPort&) = delete;

  void send(unsigned char byte) override;
  void sendRun(const unsigned char* bytes, std::size_t count, std::size_t& sent) override;
  bool takesRuns() const override { return true; }
  // Closes the command's input and waits for it to finish.
  void endJob() override;
  // Closes the command's input and reaps it (stopping it if it does not finish within a
  // second), raising nothing.
  void abandonJob() override;

  const std::string& command() const { return command_; }

 private:
  void start();
  void closeInput();
  // Waits for the command; returns false on time-out with the command still running.
  bool waitForExit(int& status, int timeoutMs);
  // Reaps the command if it has ended; whether it has.
  bool reapIfDone();
  void forgetChild();
  void killCommand();

  std::string command_;
  int timeoutMs_;
  int fd_ = -1;
  int readEnd_ = -1;
  int pidFd_ = -1;
  pid_t child_ = -1;
  bool reaped_ = false;
  int status_ = 0;
};

// The destination for the LEAGUE_PRINTER setting (getenv's result, possibly null): null or
// empty gives PRINTER.TXT in the working folder, "|command" a command, anything else a
// file or device path. A relative path is taken against the working folder at the time of
// this call. Nothing is opened here.
// How a printer file new to the league's folder (PRINTER.TXT) is made the folder's: given the
// file's descriptor, 0 or the errno of the failure.
std::unique_ptr<PrinterPort> makePrinterPort(const char* setting, NewFileLook look = nullptr);

}  // namespace league
