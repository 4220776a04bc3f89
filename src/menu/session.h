// The menu's frame: everything a menu function works with, the console, the printer, the
// league's folder and the tables, created once at start-up. Every menu function is
// `void f(Session&)`.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "console/console.h"
#include "league/channels.h"
#include "league/journal/commits.h"
#include "league/file_store.h"
#include "league/records.h"
#include "printer/printer.h"

namespace league {

struct Session {
  Session(Console& c, Printer& p, FileStore& f) : console(c), printer(p), files(f), channels(f) {
    console.flushPrinterOnShow([&p] { p.flush(); });
  }

  Console& console;
  Printer& printer;
  FileStore& files;
  Channels channels;
  OwnerTable owners;
  PlayerTable players;
  DailyOwnerPoints dailyOwnerPoints;
  // The journal's commits around each menu function; none in a folder without a journal.
  Commits* commits = nullptr;
  // A short wait with the screen as it stands, so that a figure just worked out can be read
  // before the screen moves on. Tests put a recorder in its place.
  std::function<void(std::chrono::milliseconds)> pause = [](std::chrono::milliseconds d) {
    std::this_thread::sleep_for(d);
  };
};

using MenuFunction = void (*)(Session&);

}  // namespace league
