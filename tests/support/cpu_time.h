// The CPU a test's work costs, for the tests that hold the program to a figure of speed: the
// process's own CPU time, so that other work on the machine does not count, and whether the
// build is sanitized, where a time proves nothing.
#pragma once

#include <time.h>

namespace league::testing {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

// The process's CPU time so far, in milliseconds.
inline double cpuMilliseconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace league::testing
