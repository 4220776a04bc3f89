// Puts the temporary folders of a test on /dev/shm, where there is one, for as long as the
// object lives. For tests that save thousands of times: on a disk every save would wait for
// its syncs, while what such a test judges is what the system calls did, which a kill at a
// crash point stops in the process, not in the kernel.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace league::testing {

class FoldersInMemory {
 public:
  FoldersInMemory() {
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    if (::access("/dev/shm", W_OK | X_OK) == 0) ::setenv("TMPDIR", "/dev/shm", 1);
  }
  ~FoldersInMemory() {
    if (old_) {
      ::setenv("TMPDIR", old_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }
  FoldersInMemory(const FoldersInMemory&) = delete;
  FoldersInMemory& operator=(const FoldersInMemory&) = delete;

 private:
  std::optional<std::string> old_;
};

}  // namespace league::testing
