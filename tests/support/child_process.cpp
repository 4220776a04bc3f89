/*
 * Forks the running test, runs a function in the child and turns the way the child ended into a
 * ChildEnd. The child shares nothing in memory with the parent after the fork, so its verdict
 * comes back as an exit status or a signal. The parent blocks until then and decodes the status
 * word.
 */
#include "support/child_process.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "gtest/gtest.h"

namespace league::testing {
namespace {

// Status 3 is kept apart from the body's own 0, 1 and 2, so describe() reports a failed privilege
// drop through its default case.
[[noreturn]] void dieWith(const char* what) {
  std::fprintf(stderr, "child: %s: %s\n", what, std::strerror(errno));
  ::_exit(3);
}

void becomeUnprivileged(const std::vector<std::string>& handOver) {
  if (::geteuid() != 0) return;  // not root: already a user the checks apply to
  namespace fs = std::filesystem;
  // Files are given away while the process is still root; after setuid it could no longer do so.
  for (const std::string& path : handOver) {
    // lchown and symlink_status act on a link itself, so a link to a folder is neither followed
    // nor walked.
    if (::lchown(path.c_str(), kUnprivilegedId, kUnprivilegedId) != 0) dieWith("chown");
    if (fs::is_directory(fs::symlink_status(path)))
      for (const auto& entry : fs::recursive_directory_iterator(path))
        if (::lchown(entry.path().c_str(), kUnprivilegedId, kUnprivilegedId) != 0) dieWith("chown");
  }
  // The user id goes last, because dropping it takes away the right to change the groups.
  if (::setgroups(0, nullptr) != 0) dieWith("setgroups");
  if (::setgid(kUnprivilegedId) != 0) dieWith("setgid");
  if (::setuid(kUnprivilegedId) != 0) dieWith("setuid");
}

// Failures of the running test so far: the child's own are those after its start, since it
// inherits the parent's record of the test.
int failuresSoFar() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!test) return 0;
  const ::testing::TestResult* result = test->result();
  int failed = 0;
  for (int i = 0; i < result->total_part_count(); ++i)
    failed += result->GetTestPartResult(i).failed();
  return failed;
}

}  // namespace

std::string ChildEnd::describe() const {
  if (exited) {
    switch (status) {
      case 0:
        return "the child passed";
      case 1:
        return "the child's checks failed (its messages are above)";
      case 2:
        return "the child's body threw";
      default:
        return "the child exited with status " + std::to_string(status);
    }
  }
  return std::string("the child was ended by signal ") + std::to_string(signal) + " (" +
         strsignal(signal) + ")";
}

ChildEnd runInChild(const std::function<void()>& body, const ChildOptions& options) {
  // Text still buffered at the fork would be copied and printed by both processes.
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t child = ::fork();
  if (child < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return {};
  }
  if (child == 0) {
    // With 2 failures recorded before the fork, a body that adds one ends at 3 > 2, hence status
    // 1.
    const int failedBefore = failuresSoFar();
    ::alarm(options.timeLimitSeconds);
    if (options.asUser) becomeUnprivileged(options.handOver);
    int status = 0;
    try {
      body();
      status = failuresSoFar() > failedBefore ? 1 : 0;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "child: %s\n", e.what());
      status = 2;
    } catch (...) {
      status = 2;
    }
    // _exit does not flush stdio, so the child's messages would be lost without this.
    std::fflush(stdout);
    std::fflush(stderr);
    ::_exit(status);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    // A signal that merely interrupts the wait is no failure; the wait starts again.
    if (errno != EINTR) {
      ADD_FAILURE() << "waitpid: " << std::strerror(errno);
      return {};
    }
  }
  ChildEnd end;
  end.exited = WIFEXITED(status);
  if (end.exited) end.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  return end;
}

}  // namespace league::testing
