#include "console/printer_ports.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <utility>

#include "console/league_error.h"

extern char** environ;

namespace league {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kAbandonGraceMs = 1000;

// While alive, SIGPIPE is held back in this thread, and one raised by a write to a pipe
// whose reader has gone is taken away again, so the write fails with EPIPE instead of
// ending the program.
class SigpipeHold {
 public:
  SigpipeHold() {
    sigemptyset(&pipeSet_);
    sigaddset(&pipeSet_, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    wasPending_ = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipeSet_, &saved_);
  }
  ~SigpipeHold() {
    const int savedErrno = errno;
    sigset_t pending;
    sigpending(&pending);
    if (!wasPending_ && sigismember(&pending, SIGPIPE) == 1) {
      const timespec now{};
      while (sigtimedwait(&pipeSet_, nullptr, &now) == -1 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
    errno = savedErrno;
  }
  SigpipeHold(const SigpipeHold&) = delete;
  SigpipeHold& operator=(const SigpipeHold&) = delete;

 private:
  sigset_t pipeSet_;
  sigset_t saved_;
  bool wasPending_ = false;
};

enum class WriteResult { kWritten, kTimedOut, kFailed };

int millisecondsLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::max<long long>(left, 0));
}

// Writes one byte to a descriptor opened O_NONBLOCK, waiting with poll() for a destination
// that does not take it at once, at most timeoutMs. On kFailed, errno tells why.
WriteResult writeByte(int fd, unsigned char byte, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  bool hungUp = false;
  for (;;) {
    const ssize_t n = ::write(fd, &byte, 1);
    if (n == 1) return WriteResult::kWritten;
    if (n == 0) {
      errno = EIO;
      return WriteResult::kFailed;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return WriteResult::kFailed;
    if (hungUp) {
      errno = EIO;
      return WriteResult::kFailed;
    }
    pollfd p{fd, POLLOUT, 0};
    const int ready = ::poll(&p, 1, millisecondsLeft(deadline));
    if (ready < 0) {
      if (errno == EINTR) continue;
      return WriteResult::kFailed;
    }
    if (ready == 0) return WriteResult::kTimedOut;
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) hungUp = true;
  }
}

void closeDescriptor(int& fd) {
  if (fd < 0) return;
  // On Linux the descriptor is released even when close() reports EINTR: no retry.
  ::close(fd);
  fd = -1;
}

std::string absolutePath(const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  char buffer[4096];
  if (::getcwd(buffer, sizeof buffer) == nullptr) return path;
  std::string folder = buffer;
  if (folder.back() != '/') folder += '/';
  return folder + path;
}

}  // namespace

int printerStatusError(int status) {
  if (status & LP_POUTPA) return kErrOutOfPaper;
  if ((status & LP_PERRORP) == 0) return kErrDeviceIo;
  return 0;
}

// ---------------------------------------------------------------------------------------
// FilePrinterPort

FilePrinterPort::FilePrinterPort(std::string path, int timeoutMs)
    : path_(std::move(path)), timeoutMs_(timeoutMs) {}

FilePrinterPort::~FilePrinterPort() {
  close();
}

void FilePrinterPort::open() {
  // Device names are never created: a missing one is a printer that is not there.
  const bool mayCreate = path_.rfind("/dev/", 0) != 0;
  const int flags =
      O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (mayCreate ? O_CREAT : 0);
  int fd;
  do {
    fd = ::open(path_.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw LeagueError(kErrDeviceIo, "cannot open the printer " + path_);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    ::close(fd);
    throw LeagueError(kErrDeviceIo, "cannot examine the printer " + path_);
  }
  fd_ = fd;
  regular_ = S_ISREG(info.st_mode);
  device_ = S_ISCHR(info.st_mode);
  pipe_ = S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
  statusKnown_ = device_;
}

void FilePrinterPort::close() {
  closeDescriptor(fd_);
}

void FilePrinterPort::checkStatus() {
  if (!statusKnown_) return;
  int status = 0;
  if (::ioctl(fd_, LPGETSTATUS, &status) != 0) {
    if (errno == ENOTTY || errno == EINVAL) {
      // Not a printer port: nothing to examine.
      statusKnown_ = false;
      return;
    }
    throw LeagueError(kErrDeviceIo, "the printer does not answer");
  }
  if (const int error = printerStatusError(status)) throw LeagueError(error);
}

void FilePrinterPort::send(unsigned char byte) {
  if (fd_ < 0) open();
  WriteResult result;
  if (pipe_) {
    SigpipeHold hold;
    result = writeByte(fd_, byte, timeoutMs_);
  } else {
    result = writeByte(fd_, byte, timeoutMs_);
  }
  switch (result) {
    case WriteResult::kWritten:
      checkStatus();
      return;
    case WriteResult::kTimedOut:
      // A printer that stopped taking characters says why, if it can.
      checkStatus();
      throw LeagueError(kErrPrinterTimeout);
    case WriteResult::kFailed:
      // A printer driver reports paper out as "no space".
      if (device_ && errno == ENOSPC) throw LeagueError(kErrOutOfPaper);
      throw LeagueError(kErrDeviceIo);
  }
}

void FilePrinterPort::endJob() {
  close();
}

void FilePrinterPort::abandonJob() {
  close();
}

// ---------------------------------------------------------------------------------------
// CommandPrinterPort

CommandPrinterPort::CommandPrinterPort(std::string command, int timeoutMs)
    : command_(std::move(command)), timeoutMs_(timeoutMs) {}

CommandPrinterPort::~CommandPrinterPort() {
  abandonJob();
}

void CommandPrinterPort::start() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) throw LeagueError(kErrDeviceIo, "cannot make a pipe");
  int readEnd = ends[0];
  const int writeEnd = ends[1];
  // dup2 onto the same number would keep close-on-exec set; move a low read end out of
  // the way first.
  if (readEnd <= STDERR_FILENO) {
    const int moved = ::fcntl(readEnd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(readEnd);
    if (moved < 0) {
      ::close(writeEnd);
      throw LeagueError(kErrDeviceIo, "cannot make a pipe");
    }
    readEnd = moved;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, readEnd, STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

  // The command runs in a process group of its own, with ordinary signal handling, so a
  // command that hangs can be stopped as a whole.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

  std::string shell = "/bin/sh";
  std::string dashC = "-c";
  char* argv[] = {shell.data(), dashC.data(), command_.data(), nullptr};
  pid_t pid = -1;
  const int failure = ::posix_spawn(&pid, "/bin/sh", &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(readEnd);
  if (failure != 0) {
    ::close(writeEnd);
    throw LeagueError(kErrDeviceIo, "cannot start the printer command");
  }
  ::fcntl(writeEnd, F_SETFL, ::fcntl(writeEnd, F_GETFL) | O_NONBLOCK);
  fd_ = writeEnd;
  child_ = pid;
}

void CommandPrinterPort::send(unsigned char byte) {
  if (child_ < 0) start();
  if (fd_ < 0) throw LeagueError(kErrDeviceIo);
  WriteResult result;
  {
    SigpipeHold hold;
    result = writeByte(fd_, byte, timeoutMs_);
  }
  if (result == WriteResult::kTimedOut) throw LeagueError(kErrPrinterTimeout);
  if (result == WriteResult::kFailed) throw LeagueError(kErrDeviceIo);
}

void CommandPrinterPort::closeInput() {
  closeDescriptor(fd_);
}

bool CommandPrinterPort::waitForExit(int& status, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    const pid_t done = ::waitpid(child_, &status, WNOHANG);
    if (done == child_) break;
    if (done < 0 && errno != EINTR) {
      // Reaped elsewhere (SIGCHLD ignored): its result is not known, so take it as done.
      status = 0;
      break;
    }
    if (Clock::now() >= deadline) return false;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(pause);
    const timespec wait{static_cast<time_t>(seconds.count()),
                        static_cast<long>((pause - seconds).count() * 1000000)};
    ::nanosleep(&wait, nullptr);
    pause = std::min(pause * 2, std::chrono::milliseconds(20));
  }
  child_ = -1;
  return true;
}

void CommandPrinterPort::killCommand() {
  ::kill(-child_, SIGKILL);
  ::kill(child_, SIGKILL);
  int status = 0;
  while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
  }
  child_ = -1;
}

void CommandPrinterPort::endJob() {
  closeInput();
  if (child_ < 0) return;
  int status = 0;
  if (!waitForExit(status, timeoutMs_)) {
    killCommand();
    throw LeagueError(kErrPrinterTimeout, "the printer command did not finish");
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw LeagueError(kErrDeviceIo, "the printer command failed");
}

void CommandPrinterPort::abandonJob() {
  closeInput();
  if (child_ < 0) return;
  // The report is given up: a command that does not finish soon after its input ends is
  // stopped rather than kept waiting for.
  int status = 0;
  if (!waitForExit(status, std::min(timeoutMs_, kAbandonGraceMs))) killCommand();
}

// ---------------------------------------------------------------------------------------

std::unique_ptr<PrinterPort> makePrinterPort(const char* setting) {
  const std::string value = setting == nullptr ? std::string() : std::string(setting);
  if (value.empty()) return std::make_unique<FilePrinterPort>(absolutePath("PRINTER.TXT"));
  if (value.front() == '|') return std::make_unique<CommandPrinterPort>(value.substr(1));
  return std::make_unique<FilePrinterPort>(absolutePath(value));
}

}  // namespace league
