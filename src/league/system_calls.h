// The system calls through which the file store and the folder lock reach the disk, as one
// table of function pointers. The program always uses the real calls; a test puts its own
// functions in the table to count the calls, fail the Nth one with a chosen errno, or stop
// the process there, and so tries every point of a save on the real store.
//
// Each entry has the signature of the POSIX call it stands for and sets errno the same way.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace league {

struct SystemCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  ssize_t (*read)(int fd, void* buffer, size_t size);
  ssize_t (*write)(int fd, const void* bytes, size_t size);
  int (*fstat)(int fd, struct stat* st);
  int (*lstat)(const char* path, struct stat* st);
  int (*fchmod)(int fd, mode_t mode);
  int (*fchown)(int fd, uid_t owner, gid_t group);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
  int (*ftruncate)(int fd, off_t length);
  int (*flock)(int fd, int operation);
  // posix_fallocate, but failing as the other calls do: -1 with errno set.
  int (*fallocate)(int fd, off_t offset, off_t length);
  ssize_t (*pread)(int fd, void* buffer, size_t size, off_t offset);
  ssize_t (*pwrite)(int fd, const void* bytes, size_t size, off_t offset);
};

// The table in use. Only tests change it, and only while no store call is running.
SystemCalls& systemCalls();

// The real calls, for a test's functions to call on to and to put back.
const SystemCalls& realSystemCalls();

}  // namespace league
