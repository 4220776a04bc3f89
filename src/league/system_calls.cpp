#include "league/system_calls.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>

namespace league {
namespace {

// open is variadic; the table's entry always passes the mode.
int openFile(const char* path, int flags, mode_t mode) {
  return ::open(path, flags, mode);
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
