// The menu's frame: everything a menu function works with, the console, the printer, the
// league's folder and the tables, created once at start-up. Every menu function is
// `void f(Session&)`.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "console/console.h"
#include "league/channels.h"
#include "league/file_store.h"
#include "league/journal/commits.h"
#include "league/records.h"
#include "printer/printer.h"

namespace league {

struct Session {
  Session(Console& c, Printer& p, FileStore& f) : console(c), printer(p), files(f), channels(f) {
    console.flushPrinterOnShow([&p] { p.flush(); });
  }
  // The default commit scope and run record live inside; a copy would point at another's.
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Console& console;
  Printer& printer;
  FileStore& files;
  Channels channels;
  OwnerTable owners;
  PlayerTable players;
  DailyOwnerPoints dailyOwnerPoints;
  // The commits around each menu function and the stats-entry run's record of its entries:
  // the journal's, once start-up hands them over; until then (and in a folder without a
  // journal) a scope that commits straight to the store and a record that keeps nothing.
  Commits& commits() { return *commits_; }
  RunRecord& runRecord() { return *runRecord_; }
  void keepCommitsIn(Commits& commits, RunRecord& runRecord) {
    commits_ = &commits;
    runRecord_ = &runRecord;
  }
  // A short wait with the screen as it stands, so that a figure just worked out can be read
  // before the screen moves on. Tests put a recorder in its place.
  std::function<void(std::chrono::milliseconds)> pause = [](std::chrono::milliseconds d) {
    std::this_thread::sleep_for(d);
  };

 private:
  DirectCommits directCommits_;
  NoRunRecord noRunRecord_;
  Commits* commits_ = &directCommits_;
  RunRecord* runRecord_ = &noRunRecord_;
};

using MenuFunction = void (*)(Session&);

}  // namespace league
