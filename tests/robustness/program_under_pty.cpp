/*
 * Runs a program on a pseudo-terminal and plays the person in front of it: keys are written to the
 * master side, and what the program prints is read back and fed to a model of the screen that the
 * waits examine. Nothing reads in the background, so output moves only while one of the methods
 * here is reading, and all of them do it through readSome. Two fields carry the state: pid_ is -1
 * once the program has been reaped, and master_ is -1 once the terminal has been hung up.
 */
#include "robustness/program_under_pty.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace league::robustness {

const char* programPath() {
  return LEAGUE_PROGRAM;
}

ProgramUnderPty::ProgramUnderPty(const std::string& program, const std::string& folder,
                                 const std::vector<std::string>& environment, int rows,
                                 int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  // Everything the child needs is made before the fork: after it, only async-signal-safe
  // calls are allowed.
  std::vector<std::string> settings = {"TERM=xterm-256color"};
  for (const std::string& s : environment) settings.push_back(s);
  std::vector<char*> envp;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string_view entry(*e);
    // Left out so that the terminal type and printer setting of whoever runs the tests cannot
    // change the outcome; the program sees LEAGUE_PRINTER only when the environment argument gives
    // it.
    if (entry.starts_with("TERM=") || entry.starts_with("LEAGUE_PRINTER=")) continue;
    envp.push_back(*e);
  }
  // These pointers lead into settings, so it must be complete by now: a later push_back could move
  // the strings.
  for (std::string& s : settings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::string path = program;
  char* argv[] = {path.data(), nullptr};

  int slave = -1;
  if (::openpty(&master_, &slave, nullptr, nullptr, &size) != 0) {
    throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
  }
  // A new terminal starts in the line discipline's cooked mode; this is what the program must
  // give back. Read before the program exists, so that it cannot have changed anything yet.
  ::tcgetattr(master_, &initial_);
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(slave);
    throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
  }
  if (pid == 0) {
    // A session of its own with the terminal as its controlling terminal, on 0, 1 and 2.
    if (::login_tty(slave) != 0) ::_exit(125);
    // The exit statuses 125, 126 and 127 tell apart a failure to take the terminal, enter the
    // folder and start the program.
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    ::execve(path.c_str(), argv, envp.data());
    ::_exit(127);
  }
  ::close(slave);
  // With the parent's copy of the slave closed, only the program's side holds it open, which lets
  // a read of the master fail once the program is gone.
  pid_ = pid;
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

ProgramUnderPty::~ProgramUnderPty() {
  // A program already reaped is skipped, as its number may belong to another process by now.
  // Waiting after the kill leaves no zombie.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (master_ >= 0) ::close(master_);
}

void ProgramUnderPty::type(std::string_view keys) {
  while (!keys.empty()) {
    ssize_t n = ::write(master_, keys.data(), keys.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        // The terminal's input is full. Reading here frees a program that is itself stuck writing,
        // so that it can get back to taking keys.
        readSome(milliseconds(1));
        continue;
      }
      throw std::runtime_error(std::string("typing: ") + std::strerror(errno));
    }
    keys.remove_prefix(static_cast<std::size_t>(n));
  }
}

// False means that the terminal is finished; true promises only that more may come, not that
// anything was read.
bool ProgramUnderPty::readSome(milliseconds wait) {
  if (master_ < 0) {
    ::poll(nullptr, 0, static_cast<int>(wait.count()));
    return false;
  }
  pollfd p{master_, POLLIN, 0};
  int ready = ::poll(&p, 1, static_cast<int>(wait.count()));
  // A time-out or an interrupted poll is not the end of the terminal.
  if (ready <= 0) return true;
  char buffer[8192];
  // Reads on until the master has nothing left, so one call may take in many buffers.
  for (;;) {
    ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) {
      output_.append(buffer, static_cast<std::size_t>(n));
      screen_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
    // EIO: every descriptor of the terminal's other side is closed.
    return false;
  }
}

// Text already on the screen succeeds at once, so to see the effect of a key, wait for something
// the screen did not show before it.
bool ProgramUnderPty::waitFor(std::string_view text, milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!screen_.contains(text)) {
    if (Clock::now() >= deadline) return false;
    // Looks once more because readSome may have fed the last bytes before it found the end.
    if (!readSome(milliseconds(5)) && !screen_.contains(text)) {
      // The program has let go of the terminal; nothing more will come.
      return false;
    }
  }
  return true;
}

bool ProgramUnderPty::waitForRows(int first, const std::vector<std::string>& rows,
                                  milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  auto shown = [&] {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // A row must match whole, and rows outside the given range are not looked at.
      if (screen_.row(first + static_cast<int>(i)) != rows[i]) return false;
    }
    return true;
  };
  while (!shown()) {
    if (Clock::now() >= deadline) return false;
    if (!readSome(milliseconds(5)) && !shown()) return false;
  }
  return true;
}

void ProgramUnderPty::readUntil(Clock::time_point deadline) {
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
    if (left.count() <= 0) return;
    // 2500000 microseconds become 2 seconds and 500000000 nanoseconds. ppoll takes this directly,
    // where poll would round to milliseconds.
    timespec wait{static_cast<time_t>(left.count() / 1000000),
                  static_cast<long>(left.count() % 1000000) * 1000};
    if (master_ < 0) {
      ::nanosleep(&wait, nullptr);
      return;
    }
    pollfd p{master_, POLLIN, 0};
    int ready = ::ppoll(&p, 1, &wait, nullptr);
    if (ready > 0) {
      if (!readSome(milliseconds(0))) {
        // Nothing more can be read; wait out the rest without spinning.
        ::nanosleep(&wait, nullptr);
        return;
      }
    }
  }
}

void ProgramUnderPty::signal(int signalNumber) {
  if (pid_ > 0) ::kill(pid_, signalNumber);
}

void ProgramUnderPty::resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  // The kernel tells the terminal's foreground processes of a changed size with SIGWINCH.
  if (master_ >= 0) ::ioctl(master_, TIOCSWINSZ, &size);
}

// After this, readSome only sleeps and type throws, but waitForExit still works.
void ProgramUnderPty::hangUp() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

void ProgramUnderPty::reap(int status) {
  pid_ = -1;
  diedOfSignal_ = WIFSIGNALED(status);
  // Follows the shell's convention: death by signal 9 gives 137, while a plain exit with 3 gives
  // 3.
  status_ = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

// No value means the program is still running, and the call may be repeated. Once it has been
// reaped, later calls return the same status.
std::optional<int> ProgramUnderPty::waitForExit(milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (pid_ > 0) {
    int status = 0;
    pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      reap(status);
      break;
    }
    if (Clock::now() >= deadline) return std::nullopt;
    // Keeps the terminal drained, so that the program never blocks writing its last screen.
    if (!readSome(milliseconds(2))) {
      // With the terminal gone readSome can return at once, so a millisecond's pause keeps this
      // loop from spinning.
      timespec pause{0, 1000000};
      ::nanosleep(&pause, nullptr);
    }
  }
  // The last bytes the program wrote before it ended.
  while (master_ >= 0 && readSome(milliseconds(0))) {
    pollfd p{master_, POLLIN, 0};
    // readSome also returns true when nothing came, so this check is what ends the loop.
    if (::poll(&p, 1, 0) <= 0) break;
  }
  return status_;
}

termios ProgramUnderPty::lineSettings() const {
  // On Linux the master reports the settings of the program's side. If the call fails, the result
  // stays all zero.
  termios t{};
  ::tcgetattr(master_, &t);
  return t;
}

std::string ProgramUnderPty::describe() const {
  return "--- screen ---\n" + screen_.dump();
}

}  // namespace league::robustness
