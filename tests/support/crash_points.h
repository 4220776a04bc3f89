// One process-wide count of crash points: every call of the real store's system-call table
// (league/system_calls.h) and every file call SQLite makes through the crash-point VFS
// (support/sqlite_crash_vfs.h) is one point, counted in the order they really happen, so the
// Nth point falls wherever the Nth call of a save falls, in the journal or in a data file.
//
// At the point a test names, the call fails with an errno it chooses (the call does not reach
// the system; SQLite's calls get the SQLite code for it), or the process is killed by SIGKILL
// there, before the call is made: the way to try every point of a commit is to run it in a
// child process once for each N (see support/child_process.h).
//
//   CountedSystemCalls counted;           // the store's calls now count
//   registerCrashPointVfs();              // and SQLite's (it becomes the default VFS)
//   crashPoints::reset();
//   save();                               // a clean run: how many points it has
//   const long points = crashPoints::passed();
//   for (long n = 1; n <= points; ++n) {
//     ... in a child: crashPoints::reset(); crashPoints::killAt(n); save(); ...
//     ... in a child: crashPoints::reset(); crashPoints::failAt(n, ENOSPC); save(); ...
//   }
//
// Counting goes on whether or not a point is armed; reset() starts again from zero and
// disarms. Names of the points passed are kept while recording() is on, for messages.
#pragma once

#include <string>
#include <vector>

namespace league::testing {

namespace crashPoints {

// Starts the count again from zero, with no point armed and no names kept.
void reset();
// The nth point from the last reset (1: the first) fails with errnoValue; when persistent, so
// does every point after it (a disk that stays full or read-only).
void failAt(long n, int errnoValue, bool persistent = false);
// The process is killed by SIGKILL at the nth point from the last reset, before its call.
void killAt(long n);
void disarm();
// Points passed since the last reset.
long passed();
// Keeps the name of every point passed from now on ("write", "rename", "sqlite xSync", ...).
void record(bool on);
const std::vector<std::string>& names();

// For the counted calls: counts one point named `what` and returns 0 to go on, or the errno
// the call must fail with; kills the process if this is the point to kill at.
int enter(const char* what);

}  // namespace crashPoints

// While it lives, the store's system-call table counts every call as a crash point; the real
// calls are put back at its end.
class CountedSystemCalls {
 public:
  CountedSystemCalls();
  ~CountedSystemCalls();
  CountedSystemCalls(const CountedSystemCalls&) = delete;
  CountedSystemCalls& operator=(const CountedSystemCalls&) = delete;
};

}  // namespace league::testing
