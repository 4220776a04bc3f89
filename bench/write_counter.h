// The number of write() calls the program makes while countingWrites is set.
#pragma once

#include <atomic>

namespace league::bench {
extern std::atomic<bool> countingWrites;
extern std::atomic<long> writeCalls;

// Counts the writes of one piece of work.
template <class Work>
long writesOf(Work&& work) {
  writeCalls = 0;
  countingWrites = true;
  work();
  countingWrites = false;
  return writeCalls.load();
}
}  // namespace league::bench
