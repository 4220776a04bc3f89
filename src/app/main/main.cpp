// The program: reads its command line, then runs a command or the console program.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/commands/command_line.h"
#include "app/main/console_program.h"

namespace {

// Standard output flushed and closed: 0, or the errno of the failure.
int finishStandardOutput() {
  std::cout.flush();
  int error = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) error = errno ? errno : EIO;
  if (!std::cout && error == 0) error = EIO;
  if (::close(STDOUT_FILENO) != 0 && error == 0 && errno != EBADF && errno != EINTR) error = errno;
  return error;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace league;
  // A file-size limit (ulimit -f) is a write that fails with EFBIG, shown as the full disk,
  // never a death that leaves the terminal raw.
  ::signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  int status = runCommandLine(words, commandTable(), runConsoleProgram, std::cout, std::cerr,
                              finishStandardOutput);
  std::cout.flush();
  return status;
}
