/*
 * Counts system calls in one process-wide State and makes the armed one fail or kill the process.
 * Each counted function asks crashPoints::enter() first, then either returns -1 with the errno it
 * was given or goes on to the real call; close alone does both. CountedSystemCalls puts these
 * functions into the systemCalls() table and takes them out again, while the count and the armed
 * point live on apart from it. A test calls reset(), arms a point and then does its work.
 */
#include "support/crash_points.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "league/system_calls.h"

namespace league::testing {
namespace crashPoints {
namespace {

enum class Action { kNone, kFail, kKill };

// The initial values mean nothing counted and nothing armed; reset() relies on that.
struct State {
  long passed = 0;
  long at = 0;
  Action action = Action::kNone;
  int errnoValue = 0;
  bool persistent = false;
  bool recording = false;
  std::vector<std::string> names;
};

State& state() {
  static State s;
  return s;
}

}  // namespace

void reset() {
  State& s = state();
  // This turns recording off as well, so record(true) has to come after reset().
  s = State{};
}

void failAt(long n, int errnoValue, bool persistent) {
  State& s = state();
  // Arming leaves the count alone. With 5 points already passed, failAt(3) never fires, but a
  // persistent one fails point 6 at once, as 6 > 3.
  s.at = n;
  s.action = Action::kFail;
  s.errnoValue = errnoValue;
  s.persistent = persistent;
}

void killAt(long n) {
  State& s = state();
  s.at = n;
  s.action = Action::kKill;
}

void disarm() {
  // The count, the names and the recording go on as they were.
  state().action = Action::kNone;
}

long passed() {
  return state().passed;
}

void record(bool on) {
  state().recording = on;
}

const std::vector<std::string>& names() {
  return state().names;
}

int enter(const char* what) {
  State& s = state();
  // Counted before the comparison, so the first call after a reset is point 1.
  const long point = ++s.passed;
  if (s.recording) s.names.emplace_back(what);
  switch (s.action) {
    case Action::kNone:
      return 0;
    case Action::kKill:
      // pause() keeps the call from going ahead should kill() return before the signal ends the
      // process.
      if (point == s.at) {
        ::kill(::getpid(), SIGKILL);
        ::pause();
      }
      return 0;
    case Action::kFail:
      if (point == s.at || (s.persistent && point > s.at)) return s.errnoValue;
      return 0;
  }
  return 0;
}

}  // namespace crashPoints

namespace {

const SystemCalls& real() {
  // Not systemCalls(): while counting is on, that table holds the functions below, and they would
  // call themselves without end.
  return realSystemCalls();
}

// A failed call sets errno and returns -1, as the system does.
int failWith(int err) {
  errno = err;
  return -1;
}

int countedOpen(const char* path, int flags, mode_t mode) {
  if (int err = crashPoints::enter("open")) return failWith(err);
  return real().open(path, flags, mode);
}
ssize_t countedRead(int fd, void* buffer, size_t size) {
  if (int err = crashPoints::enter("read")) return failWith(err);
  return real().read(fd, buffer, size);
}
ssize_t countedWrite(int fd, const void* bytes, size_t size) {
  // An injected failure is all or nothing: with ENOSPC here no byte is written, not even a part
  // that would fit.
  if (int err = crashPoints::enter("write")) return failWith(err);
  return real().write(fd, bytes, size);
}
int countedFstat(int fd, struct stat* st) {
  if (int err = crashPoints::enter("fstat")) return failWith(err);
  return real().fstat(fd, st);
}
int countedLstat(const char* path, struct stat* st) {
  if (int err = crashPoints::enter("lstat")) return failWith(err);
  return real().lstat(path, st);
}
int countedFchmod(int fd, mode_t mode) {
  if (int err = crashPoints::enter("fchmod")) return failWith(err);
  return real().fchmod(fd, mode);
}
int countedFchown(int fd, uid_t owner, gid_t group) {
  if (int err = crashPoints::enter("fchown")) return failWith(err);
  return real().fchown(fd, owner, group);
}
int countedFsync(int fd) {
  if (int err = crashPoints::enter("fsync")) return failWith(err);
  return real().fsync(fd);
}
// A close that fails still lets the descriptor go, as on Linux.
int countedClose(int fd) {
  // The real close runs whatever enter() returned, and errno is set after it, so that the caller
  // sees the injected number and not one left by the close.
  int err = crashPoints::enter("close");
  int rc = real().close(fd);
  return err ? failWith(err) : rc;
}
int countedRename(const char* from, const char* to) {
  // A failure here leaves both names as they were.
  if (int err = crashPoints::enter("rename")) return failWith(err);
  return real().rename(from, to);
}
int countedUnlink(const char* path) {
  if (int err = crashPoints::enter("unlink")) return failWith(err);
  return real().unlink(path);
}
int countedFtruncate(int fd, off_t length) {
  if (int err = crashPoints::enter("ftruncate")) return failWith(err);
  return real().ftruncate(fd, length);
}
int countedFlock(int fd, int operation) {
  if (int err = crashPoints::enter("flock")) return failWith(err);
  return real().flock(fd, operation);
}

int countedFallocate(int fd, off_t offset, off_t length) {
  if (int err = crashPoints::enter("fallocate")) return failWith(err);
  return real().fallocate(fd, offset, length);
}
ssize_t countedPread(int fd, void* buffer, size_t size, off_t offset) {
  if (int err = crashPoints::enter("pread")) return failWith(err);
  return real().pread(fd, buffer, size, offset);
}
ssize_t countedPwrite(int fd, const void* bytes, size_t size, off_t offset) {
  if (int err = crashPoints::enter("pwrite")) return failWith(err);
  return real().pwrite(fd, bytes, size, offset);
}

}  // namespace

CountedSystemCalls::CountedSystemCalls() {
  systemCalls() = SystemCalls{
      .open = countedOpen,
      .read = countedRead,
      .write = countedWrite,
      .fstat = countedFstat,
      .lstat = countedLstat,
      .fchmod = countedFchmod,
      .fchown = countedFchown,
      .fsync = countedFsync,
      .close = countedClose,
      .rename = countedRename,
      .unlink = countedUnlink,
      .ftruncate = countedFtruncate,
      .flock = countedFlock,
      .fallocate = countedFallocate,
      .pread = countedPread,
      .pwrite = countedPwrite,
  };
}

CountedSystemCalls::~CountedSystemCalls() {
  // Puts back the real table, not the one found at the start, so when two of these overlap the
  // first to end stops the counting for both.
  systemCalls() = realSystemCalls();
}

}  // namespace league::testing
