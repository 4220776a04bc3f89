/*
 * Keeps two tables of system calls: a constant one with the real calls, and a changeable copy that
 * systemCalls() hands out by reference, so a replaced entry takes effect for every later call made
 * through it.
 */
#include "league/system_calls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace league {
namespace {

// open is variadic; the table's entry always passes the mode.
int openFile(const char* path, int flags, mode_t mode) {
  return ::open(path, flags, mode);
}

int allocateFile(int fd, off_t offset, off_t length) {
  // posix_fallocate returns the error number instead of setting errno, so it is moved there.
  const int err = ::posix_fallocate(fd, offset, length);
  if (err == 0) return 0;
  errno = err;
  return -1;
}

const SystemCalls kReal = {
    .open = openFile,
    .read = ::read,
    .write = ::write,
    .fstat = ::fstat,
    .lstat = ::lstat,
    .fchmod = ::fchmod,
    .fchown = ::fchown,
    .fsync = ::fsync,
    .close = ::close,
    .rename = ::rename,
    .unlink = ::unlink,
    .ftruncate = ::ftruncate,
    .flock = ::flock,
    .fallocate = allocateFile,
    .pread = ::pread,
    .pwrite = ::pwrite,
};

SystemCalls inUse = kReal;

}  // namespace

SystemCalls& systemCalls() {
  return inUse;
}

const SystemCalls& realSystemCalls() {
  return kReal;
}

}  // namespace league
