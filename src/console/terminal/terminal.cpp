#include "console/terminal/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "console/terminal/terminal_type.h"

namespace league {

namespace {

// The signal that asked the program to stop, 0 while none has.
volatile std::sig_atomic_t stopSignalNumber = 0;
// Ctrl-Z asked the program to step aside; the program was continued after a stop.
volatile std::sig_atomic_t suspendRequested = 0;
volatile std::sig_atomic_t continued = 0;
// The window's size changed.
volatile std::sig_atomic_t windowChanged = 0;

// The signals the handlers below answer: the four that end the program, then Ctrl-Z and the
// continue after a stop.
constexpr int kHandledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT};
struct sigaction previousActions[std::size(kHandledSignals)];

// While the program reads the terminal, a key is waited for in a plain blocking read(): the
// least a key can cost. A signal during the read ends it (the handlers do not restart system
// calls); one that comes just before it would leave it waiting for the next key, so the
// handlers also make the terminal's input non-blocking, and the read that follows returns at
// once. The key loop makes the input blocking again, then looks at the flags, then reads.
volatile std::sig_atomic_t readingTerminal = 0;

void blockingInput(bool on) {
  const int flags = ::fcntl(STDIN_FILENO, F_GETFL);
  if (flags < 0) return;
  const int wanted = on ? flags & ~O_NONBLOCK : flags | O_NONBLOCK;
  if (wanted != flags) ::fcntl(STDIN_FILENO, F_SETFL, wanted);
}

// A pipe the handlers write a byte to, for the waits that poll (the moment given a terminal
// to resize itself at start-up).
int wakeRead = -1;
int wakeWrite = -1;
// The window-size handler that was there before ours, called on from ours.
struct sigaction earlierWinch {};

void wakeUp() {
  const int savedErrno = errno;
  if (readingTerminal) blockingInput(false);
  if (wakeWrite >= 0) {
    const char byte = 1;
    // A full pipe already holds a wake-up.
    [[maybe_unused]] ssize_t ignored = ::write(wakeWrite, &byte, 1);
  }
  errno = savedErrno;
}

extern "C" void onSignal(int signalNumber) {
  if (signalNumber == SIGTSTP) {
    suspendRequested = 1;
  } else if (signalNumber == SIGCONT) {
    continued = 1;
  } else {
    stopSignalNumber = signalNumber;
  }
  wakeUp();
}

extern "C" void onWindowChange(int signalNumber) {
  windowChanged = 1;
  if ((earlierWinch.sa_flags & SA_SIGINFO) == 0 && earlierWinch.sa_handler != SIG_DFL &&
      earlierWinch.sa_handler != SIG_IGN) {
    earlierWinch.sa_handler(signalNumber);
  }
  wakeUp();
}

void openWakePipe() {
  if (wakeRead >= 0) return;
  int ends[2];
  if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return;
  wakeRead = ends[0];
  wakeWrite = ends[1];
}

void drainWakePipe() {
  char bytes[64];
  while (wakeRead >= 0 && ::read(wakeRead, bytes, sizeof bytes) > 0) {
  }
}

// Installed before curses starts, so that curses leaves the window size to us and never
// redraws the terminal on its own after a resize.
void watchWindowSize() {
  struct sigaction ours {};
  ours.sa_handler = onWindowChange;
  sigemptyset(&ours.sa_mask);
  ours.sa_flags = 0;
  sigaction(SIGWINCH, &ours, &earlierWinch);
}

void unwatchWindowSize() {
  sigaction(SIGWINCH, &earlierWinch, nullptr);
}
// How long a lone Esc waits for the rest of a key sequence, in milliseconds.
constexpr int kEscapeDelay = 25;
// Reads that found input waiting yet gave no key, in a row, before the input counts as ended.
constexpr int kEndOfInputReads = 3;
// How long a terminal that starts too small has to take up the request to resize itself, in
// milliseconds, and how often it is looked at meanwhile.
constexpr int kResizeWait = 1000;
constexpr int kResizeWaitSlice = 50;
// The request to resize the window to 25 rows by 80 columns, which xterm and many terminals
// after it honour; others ignore it.
constexpr char kWindowSizeRequest[] = "\033[8;25;80t";

constexpr char kEnlargeRequest[] = "PLEASE ENLARGE THE WINDOW TO 80 COLUMNS BY 25 ROWS";

// The numeric keypad in application mode sends ESC O and a letter. Terminal descriptions often
// lack these or give them to keys the console does not know, so they are bound to the
// characters printed on the keys; the keypad Enter is Enter.
struct KeypadKey {
  const char* sequence;
  int code;
};
constexpr KeypadKey kKeypadKeys[] = {
    {"\033OM", KEY_ENTER}, {"\033Op", '0'}, {"\033Oq", '1'}, {"\033Or", '2'}, {"\033Os", '3'},
    {"\033Ot", '4'},       {"\033Ou", '5'}, {"\033Ov", '6'}, {"\033Ow", '7'}, {"\033Ox", '8'},
    {"\033Oy", '9'},       {"\033On", '.'}, {"\033Ol", ','}, {"\033Om", '-'}, {"\033Ok", '+'},
    {"\033Oj", '*'},       {"\033Oo", '/'}, {"\033OX", '='},
};

void installStopHandlers() {
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a waiting read returns at once and the key loop sees the flag.
  action.sa_flags = 0;
  for (std::size_t i = 0; i < std::size(kHandledSignals); ++i) {
    sigaction(kHandledSignals[i], &action, &previousActions[i]);
  }
}

void restoreStopHandlers() {
  for (std::size_t i = 0; i < std::size(kHandledSignals); ++i) {
    sigaction(kHandledSignals[i], &previousActions[i], nullptr);
  }
}

// Stops the program as Ctrl-Z does by default; returns once it has been continued. A process
// group that no shell controls any more is not stopped, and this returns at once.
void stopHere() {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  struct sigaction own {};
  sigaction(SIGTSTP, &byDefault, &own);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigset_t before;
  sigprocmask(SIG_UNBLOCK, &tstp, &before);
  std::raise(SIGTSTP);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(SIGTSTP, &own, nullptr);
}

// A control string of the terminal's description without its padding: the delays some
// descriptions ask for are no concern of a terminal emulator, and sent as text they would show.
std::string withoutPadding(const char* control) {
  std::string out;
  if (control == nullptr || control == reinterpret_cast<const char*>(-1)) return out;
  for (const char* p = control; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p + 2, '>');
      if (end != nullptr &&
          std::strspn(p + 2, "0123456789.*/") == static_cast<std::size_t>(end - (p + 2))) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

std::string capability(const char* name) {
  return withoutPadding(tigetstr(name));
}

const char* rawCapability(const char* name) {
  const char* s = tigetstr(name);
  return s == reinterpret_cast<const char*>(-1) ? nullptr : s;
}

// The control strings of the terminal curses has set up.
TerminalCapabilities capabilitiesOfTerminal(int colours, bool defaultColours) {
  TerminalCapabilities c;
  c.colours = colours;
  c.defaultColours = defaultColours;
  // Bold is bit 5 of the attributes that do not mix with colours.
  const int noColourVideo = tigetnum("ncv");
  c.boldWithColours = noColourVideo <= 0 || (noColourVideo & 32) == 0;
  c.autoMargins = tigetflag("am") > 0;
  c.eatsNewline = tigetflag("xenl") > 0;
  c.clearScreen = capability("clear");
  c.normal = capability("sgr0");
  c.originalColours = capability("op");
  c.bold = capability("bold");
  c.cursorHidden = capability("civis");
  c.cursorNormal = capability("cnorm");
  c.cursorVeryVisible = capability("cvvis");
  c.marginsOff = capability("rmam");
  c.marginsOn = capability("smam");
  if (const char* cup = rawCapability("cup"))
    c.moveTo = [cup](int row, int column) { return withoutPadding(tiparm(cup, row, column)); };
  if (colours <= 0) return c;
  // The older colour controls number the colours blue first: red and blue change places.
  auto colourControl = [](const char* ansi, const char* older) {
    std::function<std::string(int)> set;
    if (const char* control = rawCapability(ansi)) {
      set = [control](int colour) { return withoutPadding(tiparm(control, colour)); };
    } else if (const char* control = rawCapability(older)) {
      set = [control](int colour) {
        constexpr int kOlderOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
        return withoutPadding(tiparm(control, (colour & 8) | kOlderOrder[colour & 7]));
      };
    }
    return set;
  };
  c.foreground = colourControl("setaf", "setf");
  c.background = colourControl("setab", "setb");
  return c;
}

}  // namespace

std::optional<int> translateKey(int cursesKey) {
  switch (cursesKey) {
    case ERR:
    case KEY_RESIZE:
      return std::nullopt;
    case '\n':
    case '\r':
    case KEY_ENTER:
      return kKeyEnter;
    case KEY_BACKSPACE:
    case 127:
    case 8:
      return kKeyBackspace;
    case KEY_LEFT:
      return kKeyLeft;
    case 27:
      return kKeyEscape;
    default:
      break;
  }
  if (cursesKey >= 32 && cursesKey <= 126) return cursesKey;
  if (cursesKey >= 128 && cursesKey <= 255) return kUtf8Byte + cursesKey;
  return kOtherKey;
}

Terminal::Terminal() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    throw std::runtime_error("standard input and output must be a terminal");
  }
  // The handlers come first: from the moment curses changes the terminal's modes, a stop
  // signal must lead to restore(), never end the program with the terminal left changed.
  openWakePipe();
  installStopHandlers();
  watchWindowSize();
  term_ = newterm(nullptr, stdout, stdin);
  if (term_ == nullptr) {
    unwatchWindowSize();
    restoreStopHandlers();
    throw std::runtime_error(terminalTypeProblem().value_or("cannot use this terminal type"));
  }
  set_term(term_);
  // cbreak, not raw: Ctrl-C still raises SIGINT.
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(kEscapeDelay);
  for (const KeypadKey& key : kKeypadKeys) define_key(key.sequence, key.code);
  int colours = 0;
  bool defaultColours = false;
  if (has_colors() && start_color() == OK) {
    colours = COLORS;
    defaultColours = use_default_colors() == OK;
  }
  // Curses clears the terminal once and sends what it has waiting; from here on it draws
  // nothing, and a key read never makes it refresh: its own window is never touched again.
  wnoutrefresh(stdscr);
  doupdate();
  painter_.emplace(capabilitiesOfTerminal(colours, defaultColours));
  wtimeout(stdscr, -1);
  readingTerminal = 1;
  readSize();
  if (!bigEnough()) askForFullSize();
}

void Terminal::readSize() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows_ = size.ws_row;
    columns_ = size.ws_col;
  } else {
    rows_ = LINES;
    columns_ = COLS;
  }
  if (painter_) painter_->setSize(rows_, columns_);
}

void Terminal::askForFullSize() {
  send(kWindowSizeRequest);
  for (int waited = 0; waited < kResizeWait && !bigEnough(); waited += kResizeWaitSlice) {
    if (stopSignalNumber != 0) return;
    pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeRead, POLLIN, 0}};
    const int ready = ::poll(waits, wakeRead >= 0 ? 2 : 1, kResizeWaitSlice);
    if (ready > 0 && (waits[1].revents & POLLIN)) drainWakePipe();
    if (windowChanged) {
      windowChanged = 0;
      readSize();
    }
    // A key typed meanwhile is left waiting for the first question.
    if (ready > 0 && waits[0].revents != 0) return;
  }
}

Terminal::~Terminal() {
  restore();
}

void Terminal::send(const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd out{STDOUT_FILENO, POLLOUT, 0};
      if (::poll(&out, 1, 1000) > 0) continue;
    }
    // A terminal that has gone away is noticed by the next key read.
    if (n <= 0) return;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

void Terminal::leaveForCurses() {
  out_.clear();
  painter_->leave(out_);
  send(out_);
  // From wherever the cursor is to the bottom line: curses then knows the cursor's place.
  mvcur(-1, -1, rows_ > 0 ? rows_ - 1 : 0, 0);
  painter_->forget();
}

void Terminal::restore() {
  if (restored_ || term_ == nullptr) return;
  restored_ = true;
  readingTerminal = 0;
  blockingInput(true);
  leaveForCurses();
  endwin();
  unwatchWindowSize();
  delscreen(term_);
  term_ = nullptr;
  // Only once the terminal is back may a signal's own action end the program.
  restoreStopHandlers();
}

int Terminal::stopSignal() {
  return stopSignalNumber;
}

void Terminal::throwIfStopped() const {
  if (int signalNumber = stopSignalNumber) throw InputClosed(128 + signalNumber);
}

bool Terminal::bigEnough() const {
  return rows_ >= kRows && columns_ >= kColumns;
}

void Terminal::show(const Screen& screen) {
  if (restored_) return;
  if (bigEnough()) {
    draw(screen);
  } else {
    painter_->remember(screen);
    drawEnlargeRequest();
  }
}

void Terminal::redraw() {
  // The terminal may hold anything now: paint every cell again.
  painter_->forget();
  if (!bigEnough()) {
    drawEnlargeRequest();
  } else if (painter_->hasScreen()) {
    showingRequest_ = false;
    out_.clear();
    painter_->repaint(out_);
    send(out_);
  } else {
    out_.clear();
    painter_->paintMessage("", out_);
    send(out_);
  }
}

void Terminal::takeResize() {
  if (!windowChanged) return;
  windowChanged = 0;
  readSize();
  redraw();
}

void Terminal::draw(const Screen& screen) {
  if (showingRequest_) {
    painter_->forget();
    showingRequest_ = false;
  }
  out_.clear();
  painter_->paint(screen, out_);
  send(out_);
}

void Terminal::drawEnlargeRequest() {
  out_.clear();
  painter_->paintMessage(kEnlargeRequest, out_);
  send(out_);
  showingRequest_ = true;
}

void Terminal::stepAsideIfAsked() {
  if (suspendRequested) {
    suspendRequested = 0;
    // The terminal goes back to the shell as it was before the program, then the program
    // stops; once continued it takes the terminal again and paints the screen it showed.
    readingTerminal = 0;
    blockingInput(true);
    leaveForCurses();
    endwin();
    stopHere();
    readingTerminal = 1;
    continued = 1;
  }
  if (continued) {
    continued = 0;
    // Whoever stopped the program may have changed the terminal's modes, size and screen.
    reset_prog_mode();
    // Curses takes the terminal again (and clears it) on its first update after a stop.
    wnoutrefresh(stdscr);
    doupdate();
    windowChanged = 0;
    readSize();
    redraw();
  }
}

int Terminal::waitKey() {
  if (restored_) throw InputClosed(1);
  for (;;) {
    throwIfStopped();
    stepAsideIfAsked();
    takeResize();
    // Curses gives the keys it holds (the rest of a key sequence) first; otherwise it reads
    // the terminal, a sequence's own bytes waited for at most the escape delay.
    errno = 0;
    const int code = wgetch(stdscr);
    const int readError = errno;
    throwIfStopped();
    if (code == ERR) {
      // Curses keeps a read that failed as an error of its own, given by the next call.
      const bool kept = failedRead_;
      failedRead_ = readError != 0;
      if (readError == EAGAIN || readError == EWOULDBLOCK) {
        // A signal came just before the read: its flag is looked at now.
        blockingInput(true);
        continue;
      }
      if (readError == EINTR || kept) continue;
      // A terminal that reads nothing, time after time, is the end of the input.
      if (++earlyErrors_ >= kEndOfInputReads) throw InputClosed(1);
      continue;
    }
    failedRead_ = false;
    earlyErrors_ = 0;
    if (code == KEY_RESIZE) {
      // Only if curses watches the window size after all: its window is put aside unseen,
      // so that it does not paint it over ours.
      wnoutrefresh(stdscr);
      windowChanged = 1;
      continue;
    }
    // While the request to enlarge the window is shown, keys are ignored.
    if (!bigEnough()) continue;
    if (auto key = translateKey(code)) return *key;
  }
}

std::optional<int> Terminal::pollKey() {
  if (restored_) return std::nullopt;
  throwIfStopped();
  stepAsideIfAsked();
  takeResize();
  wtimeout(stdscr, 0);
  for (;;) {
    int code = wgetch(stdscr);
    if (code == ERR) {
      wtimeout(stdscr, -1);
      return std::nullopt;
    }
    if (code == KEY_RESIZE) {
      wnoutrefresh(stdscr);
      windowChanged = 1;
      takeResize();
      continue;
    }
    if (!bigEnough()) continue;
    if (auto key = translateKey(code)) {
      wtimeout(stdscr, -1);
      return key;
    }
  }
}

}  // namespace league
