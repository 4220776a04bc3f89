// A printer destination for tests: keeps every byte sent and counts the ends of jobs; it can
// be told to fail with a printer error part-way through.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "console/league_error.h"
#include "printer/printer.h"

namespace league {

class FakePrinter : public PrinterPort {
 public:
  void send(unsigned char byte) override {
    if (failAt_ && bytes.size() >= *failAt_) throw LeagueError(errorNumber_);
    bytes.push_back(static_cast<char>(byte));
  }
  bool takesRuns() const override { return runs; }
  void sendRun(const unsigned char* run, std::size_t count, std::size_t& sent) override {
    ++runsSent;
    PrinterPort::sendRun(run, count, sent);
  }
  void endJob() override { ++endedJobs; }
  void abandonJob() override { ++abandonedJobs; }

  // The next n bytes are taken; every send after them raises errorNumber (24, 27 or 57)
  // and records nothing, until repair().
  void failAfter(std::size_t n, int errorNumber) {
    failAt_ = bytes.size() + n;
    errorNumber_ = errorNumber;
  }
  void repair() { failAt_.reset(); }

  // The bytes cut at each CR LF; text after the last line end is the last element.
  std::vector<std::string> lines() const {
    std::vector<std::string> result;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
      result.push_back(bytes.substr(start, end - start));
    if (start < bytes.size()) result.push_back(bytes.substr(start));
    return result;
  }

  std::string bytes;
  // Whether the printer holds bytes back and sends them in runs, as the real destinations do.
  bool runs = false;
  int runsSent = 0;
  int endedJobs = 0;
  int abandonedJobs = 0;

 private:
  std::optional<std::size_t> failAt_;
  int errorNumber_ = 0;
};

}  // namespace league
