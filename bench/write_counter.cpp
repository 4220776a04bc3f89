// Counts the program's write() calls while a benchmark asks for it: this definition stands in
// for the C library's for every call made from the program's own code.
#include "write_counter.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace league::bench {
std::atomic<bool> countingWrites{false};
std::atomic<long> writeCalls{0};
}  // namespace league::bench

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
  if (league::bench::countingWrites.load(std::memory_order_relaxed)) ++league::bench::writeCalls;
  return ::syscall(SYS_write, fd, bytes, count);
}
