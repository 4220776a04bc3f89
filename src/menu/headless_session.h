// A session with no keyboard, screen or printer, for the commands that load and save the
// master files exactly as the menu functions do. A key asked for or a byte printed is a fault
// of the caller's, raised as an error rather than waited for.
#pragma once

#include <optional>

#include "console/console.h"
#include "console/display.h"
#include "console/keys.h"
#include "console/league_error.h"
#include "league/file_store.h"
#include "menu/session.h"
#include "printer/printer.h"

namespace league {

class HeadlessSession {
 public:
  explicit HeadlessSession(FileStore& files)
      : console_(keys_, display_), printer_(port_), session(console_, printer_, files) {}
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

 private:
  class NoKeys : public KeySource {
   public:
    int waitKey() override { throw LeagueError(kErrIllegalFunctionCall, "no keyboard"); }
    std::optional<int> pollKey() override { return std::nullopt; }
  };
  class NoPrinter : public PrinterPort {
   public:
    void send(unsigned char) override { throw LeagueError(kErrDeviceIo, "no printer"); }
  };

  NoKeys keys_;
  NoDisplay display_;
  Console console_;
  NoPrinter port_;
  Printer printer_;

 public:
  Session session;
};

}  // namespace league
