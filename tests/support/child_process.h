// Runs part of a test in a child process: to kill it at a crash point and look at what it
// left, to bound a call that might hang, or to run it as a user who is not root (CI runs as
// root, and root passes every permission check, so a test of a write-protected folder drops
// its privileges in a child instead of being skipped).
//
//   ChildEnd end = runInChild([&] {
//     EXPECT_EQ(raisedNumber([&] { store.rewrite("OWNERMAS"); }), kErrWriteProtected);
//   }, {.asUser = true, .handOver = {dir.path()}});
//   EXPECT_TRUE(end.passed()) << end.describe();
//
// The body's gtest failures are printed by the child; it ends with status 0 when the test had
// none, 1 when it had, 2 when the body threw. A child still running after the time limit is
// killed with SIGALRM.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace league::testing {

// The user a child runs as when it drops root's privileges: nobody.
inline constexpr unsigned kUnprivilegedId = 65534;

struct ChildOptions {
  // When running as root: the child becomes kUnprivilegedId first (user, group, no others).
  bool asUser = false;
  // Paths (and everything under them) given to that user first, so it can use its folder.
  std::vector<std::string> handOver = {};
  unsigned timeLimitSeconds = 60;
};

struct ChildEnd {
  bool exited = false;
  int status = 0;  // the exit status, when it exited
  int signal = 0;  // the signal that ended it, when it did not
  bool passed() const { return exited && status == 0; }
  bool killedBy(int s) const { return !exited && signal == s; }
  std::string describe() const;
};

ChildEnd runInChild(const std::function<void()>& body, const ChildOptions& options = {});

}  // namespace league::testing
