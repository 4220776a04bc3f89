// An SQLite VFS that wraps the default one and makes each of SQLite's file calls a crash point
// of support/crash_points.h: xOpen and xDelete of the VFS, and xRead, xWrite, xTruncate and
// xSync of every file it opens. At the armed point the call fails (SQLITE_FULL for ENOSPC or
// EDQUOT, the matching SQLITE_IOERR code, or SQLITE_CANTOPEN for an open, for any other errno)
// or the process is killed there; the injected errno is what SQLite then reports as the
// system's error (sqlite3_system_errno). So a test stops the journal at its Nth write exactly as it
// stops the data files' store at its Nth system call, with both in one count.
//
// registerCrashPointVfs() makes it SQLite's default VFS, so the code under test opens its
// database as it always does and needs no hook. It can be called any number of times.
#pragma once

namespace league::testing {

void registerCrashPointVfs();
// Puts the VFS that was the default before back as the default.
void unregisterCrashPointVfs();

}  // namespace league::testing
