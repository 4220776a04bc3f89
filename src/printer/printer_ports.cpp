#include "printer/printer_ports.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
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

// Writes count bytes to a descriptor opened O_NONBLOCK, waiting with poll() for a destination
// that does not take them at once, at most timeoutMs for each step forward; `sent` counts the
// bytes written. A readable `watch` descriptor (a command's process descriptor, -1 for none)
// means the reader has gone: kFailed with EPIPE. `gone`, when given, is asked the same every
// so often where there is no such descriptor. On kFailed, errno tells why.
WriteResult writeBytes(int fd, const unsigned char* bytes, std::size_t count, std::size_t& sent,
                       int timeoutMs, int watch = -1, bool (*gone)(void*) = nullptr,
                       void* goneContext = nullptr) {
  constexpr int kGoneCheckMs = 100;
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  bool hungUp = false;
  while (sent < count) {
    const ssize_t n = ::write(fd, bytes + sent, count - sent);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
      continue;
    }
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
    pollfd p[2] = {{fd, POLLOUT, 0}, {watch, POLLIN, 0}};
    int wait = millisecondsLeft(deadline);
    if (watch < 0 && gone != nullptr) wait = std::min(wait, kGoneCheckMs);
    const int ready = ::poll(p, watch >= 0 ? 2 : 1, wait);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return WriteResult::kFailed;
    }
    if (watch >= 0 && (p[1].revents & POLLIN)) {
      errno = EPIPE;
      return WriteResult::kFailed;
    }
    if (ready == 0) {
      if (watch < 0 && gone != nullptr && gone(goneContext)) {
        errno = EPIPE;
        return WriteResult::kFailed;
      }
      if (millisecondsLeft(deadline) == 0) return WriteResult::kTimedOut;
      continue;
    }
    if (p[0].revents & (POLLERR | POLLHUP | POLLNVAL)) hungUp = true;
  }
  return WriteResult::kWritten;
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

FilePrinterPort::FilePrinterPort(std::string path, int timeoutMs, bool regularFileOnly,
                                 NewFileLook look)
    : path_(std::move(path)),
      timeoutMs_(timeoutMs),
      regularFileOnly_(regularFileOnly),
      look_(look) {}

FilePrinterPort::~FilePrinterPort() {
  close();
}

void FilePrinterPort::open() {
  // Device names are never created: a missing one is a printer that is not there.
  const bool mayCreate = path_.rfind("/dev/", 0) != 0;
  const int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                    (mayCreate ? O_CREAT : 0) | (regularFileOnly_ ? O_NOFOLLOW : 0);
  int fd = -1;
  bool created = false;
  if (mayCreate && look_) {
    // Made here, so that it is known to be new: it then becomes the folder's.
    do {
      fd = ::open(path_.c_str(), flags | O_EXCL, 0600);
    } while (fd < 0 && errno == EINTR);
    created = fd >= 0;
  }
  while (fd < 0) {
    fd = ::open(path_.c_str(), flags, 0666);
    if (fd < 0 && errno != EINTR) break;
  }
  if (fd < 0) throw LeagueError(kErrDeviceIo, "cannot open the printer " + path_);
  if (created && look_(fd) != 0) {
    ::close(fd);
    ::unlink(path_.c_str());
    throw LeagueError(kErrDeviceIo, "cannot give the printer file " + path_ + " to its folder");
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    ::close(fd);
    throw LeagueError(kErrDeviceIo, "cannot examine the printer " + path_);
  }
  if (regularFileOnly_ && !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw LeagueError(kErrDeviceIo, "the printer file " + path_ + " is not a plain file");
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
  std::size_t sent = 0;
  WriteResult result;
  if (pipe_) {
    SigpipeHold hold;
    result = writeBytes(fd_, &byte, 1, sent, timeoutMs_);
  } else {
    result = writeBytes(fd_, &byte, 1, sent, timeoutMs_);
  }
  raiseFor(static_cast<int>(result));
}

void FilePrinterPort::sendRun(const unsigned char* bytes, std::size_t count, std::size_t& sent) {
  sent = 0;
  if (count == 0) return;
  if (fd_ < 0) open();
  if (device_) {
    // A printer device says after every character whether it can go on.
    for (; sent < count; ++sent) send(bytes[sent]);
    return;
  }
  WriteResult result;
  if (pipe_) {
    SigpipeHold hold;
    result = writeBytes(fd_, bytes, count, sent, timeoutMs_);
  } else {
    result = writeBytes(fd_, bytes, count, sent, timeoutMs_);
  }
  raiseFor(static_cast<int>(result));
}

void FilePrinterPort::raiseFor(int writeResult) {
  switch (static_cast<WriteResult>(writeResult)) {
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
  if (failure != 0) {
    ::close(readEnd);
    ::close(writeEnd);
    throw LeagueError(kErrDeviceIo, "cannot start the printer command");
  }
  ::fcntl(writeEnd, F_SETFL, ::fcntl(writeEnd, F_GETFL) | O_NONBLOCK);
  fd_ = writeEnd;
  // The program keeps a read end of its own: at the end of the job the bytes still in the
  // pipe tell whether the command read all of its job, and a command that has gone is seen
  // through its process descriptor (or by asking now and then) rather than by a broken pipe.
  readEnd_ = readEnd;
  child_ = pid;
  reaped_ = false;
  pidFd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (pidFd_ >= 0) ::fcntl(pidFd_, F_SETFD, FD_CLOEXEC);
}

bool CommandPrinterPort::reapIfDone() {
  if (child_ < 0 || reaped_) return reaped_;
  int status = 0;
  const pid_t done = ::waitpid(child_, &status, WNOHANG);
  if (done == child_) {
    status_ = status;
    reaped_ = true;
  } else if (done < 0 && errno == ECHILD) {
    // Reaped elsewhere (SIGCHLD ignored): its result is not known, so take it as done.
    status_ = 0;
    reaped_ = true;
  }
  return reaped_;
}

void CommandPrinterPort::send(unsigned char byte) {
  std::size_t sent = 0;
  sendRun(&byte, 1, sent);
}

void CommandPrinterPort::sendRun(const unsigned char* bytes, std::size_t count, std::size_t& sent) {
  sent = 0;
  if (count == 0) return;
  if (child_ < 0) start();
  if (fd_ < 0) throw LeagueError(kErrDeviceIo);
  WriteResult result;
  {
    SigpipeHold hold;
    result = writeBytes(
        fd_, bytes, count, sent, timeoutMs_, pidFd_,
        [](void* port) { return static_cast<CommandPrinterPort*>(port)->reapIfDone(); }, this);
  }
  if (result == WriteResult::kTimedOut) throw LeagueError(kErrPrinterTimeout);
  if (result == WriteResult::kFailed)
    throw LeagueError(kErrDeviceIo, "the printer command stopped reading");
}

void CommandPrinterPort::closeInput() {
  closeDescriptor(fd_);
}

bool CommandPrinterPort::waitForExit(int& status, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    if (reapIfDone()) break;
    if (Clock::now() >= deadline) return false;
    if (pidFd_ >= 0) {
      pollfd p{pidFd_, POLLIN, 0};
      ::poll(&p, 1, millisecondsLeft(deadline));
      continue;
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(pause);
    const timespec wait{static_cast<time_t>(seconds.count()),
                        static_cast<long>((pause - seconds).count() * 1000000)};
    ::nanosleep(&wait, nullptr);
    pause = std::min(pause * 2, std::chrono::milliseconds(20));
  }
  status = status_;
  forgetChild();
  return true;
}

void CommandPrinterPort::forgetChild() {
  child_ = -1;
  reaped_ = false;
  closeDescriptor(pidFd_);
}

void CommandPrinterPort::killCommand() {
  if (!reaped_) {
    ::kill(-child_, SIGKILL);
    ::kill(child_, SIGKILL);
    int status = 0;
    while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  forgetChild();
}

void CommandPrinterPort::endJob() {
  closeInput();
  if (child_ < 0) {
    closeDescriptor(readEnd_);
    return;
  }
  int status = 0;
  if (!waitForExit(status, timeoutMs_)) {
    closeDescriptor(readEnd_);
    killCommand();
    throw LeagueError(kErrPrinterTimeout, "the printer command did not finish");
  }
  int unread = 0;
  const bool leftUnread = ::ioctl(readEnd_, FIONREAD, &unread) == 0 && unread > 0;
  closeDescriptor(readEnd_);
  if (leftUnread) throw LeagueError(kErrDeviceIo, "the printer command did not read it all");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw LeagueError(kErrDeviceIo, "the printer command failed");
}

void CommandPrinterPort::abandonJob() {
  closeInput();
  closeDescriptor(readEnd_);
  if (child_ < 0) return;
  // The report is given up: a command that does not finish soon after its input ends is
  // stopped rather than kept waiting for.
  int status = 0;
  if (!waitForExit(status, std::min(timeoutMs_, kAbandonGraceMs))) killCommand();
}

// ---------------------------------------------------------------------------------------

std::unique_ptr<PrinterPort> makePrinterPort(const char* setting, NewFileLook look) {
  const std::string value = setting == nullptr ? std::string() : std::string(setting);
  if (value.empty())
    return std::make_unique<FilePrinterPort>(absolutePath("PRINTER.TXT"), kPrinterTimeoutMs, true,
                                             look);
  if (value.front() == '|') return std::make_unique<CommandPrinterPort>(value.substr(1));
  return std::make_unique<FilePrinterPort>(absolutePath(value));
}

}  // namespace league
