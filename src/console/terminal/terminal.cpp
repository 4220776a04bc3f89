#include "console/terminal/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <poll.h>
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

// The signals the handlers below answer: the four that end the program, then Ctrl-Z and the
// continue after a stop.
constexpr int kHandledSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT};
struct sigaction previousActions[std::size(kHandledSignals)];

// A pipe the handlers write a byte to, so that a key wait blocked in poll() wakes for a
// signal that came just before it began to wait as much as for one that comes during it.
int wakeRead = -1;
int wakeWrite = -1;
// The window-size handler curses installed, called on from ours.
struct sigaction cursesWinch {};

void wakeUp() {
  const int savedErrno = errno;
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
  if ((cursesWinch.sa_flags & SA_SIGINFO) == 0 && cursesWinch.sa_handler != SIG_DFL &&
      cursesWinch.sa_handler != SIG_IGN) {
    cursesWinch.sa_handler(signalNumber);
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

// Puts our window-size handler in front of the one curses installed.
void watchWindowSize() {
  struct sigaction ours {};
  ours.sa_handler = onWindowChange;
  sigemptyset(&ours.sa_mask);
  ours.sa_flags = 0;
  sigaction(SIGWINCH, &ours, &cursesWinch);
}

void unwatchWindowSize() {
  sigaction(SIGWINCH, &cursesWinch, nullptr);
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

// The curses colours of palette colours 0 to 7.
constexpr int kBaseColours[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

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

chtype cellCharacter(char c) {
  // Anything but a printable character would take more than one cell on the terminal.
  unsigned char u = static_cast<unsigned char>(c);
  return u >= 32 && u <= 126 ? u : '?';
}

}  // namespace

TerminalColour mapColour(int paletteNumber, int terminalColours) {
  if (paletteNumber == kDefaultColour) return {-1, false};
  int n = paletteNumber & 15;
  bool bright = n >= 8;
  int base = kBaseColours[n & 7];
  if (terminalColours >= 16) return {bright ? base + 8 : base, false};
  if (terminalColours >= 8) return {base, bright};
  return {-1, bright};
}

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
  term_ = newterm(nullptr, stdout, stdin);
  if (term_ == nullptr) {
    restoreStopHandlers();
    throw std::runtime_error(terminalTypeProblem().value_or("cannot use this terminal type"));
  }
  set_term(term_);
  watchWindowSize();
  // cbreak, not raw: Ctrl-C still raises SIGINT.
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(kEscapeDelay);
  // A screen update is never put off for keys typed ahead: it is small, and the check costs
  // a system call for every few rows drawn.
  typeahead(-1);
  for (const KeypadKey& key : kKeypadKeys) define_key(key.sequence, key.code);
  // Until curses has once given the terminal back and taken it again, it treats itself as not
  // yet started and sends its output after every cursor move, so that one screen update
  // became a write() for every row it touched. Giving the terminal back here, before anything
  // is drawn, and taking it again at once makes every later update a single write. It is done
  // before the colours are started: taking the terminal again with colours on would reset the
  // terminal's own palette.
  endwin();
  doupdate();
  if (has_colors() && start_color() == OK) {
    colours_ = COLORS;
    defaultColours_ = use_default_colors() == OK;
  }
  pairs_.fill(-1);
  if (!bigEnough()) askForFullSize();
}

void Terminal::askForFullSize() {
  // Sent straight to the terminal: curses has nothing of its own waiting to go out yet.
  std::fflush(stdout);
  for (const char* p = kWindowSizeRequest; *p != '\0';) {
    ssize_t n = ::write(STDOUT_FILENO, p, std::strlen(p));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
  }
  wtimeout(stdscr, kResizeWaitSlice);
  for (int waited = 0; waited < kResizeWait && !bigEnough(); waited += kResizeWaitSlice) {
    if (stopSignalNumber != 0) return;
    int code = wgetch(stdscr);
    if (code == ERR || code == KEY_RESIZE) continue;
    // A key typed meanwhile is kept for the first question.
    ungetch(code);
    return;
  }
}

Terminal::~Terminal() {
  restore();
}

void Terminal::restore() {
  if (restored_ || term_ == nullptr) return;
  restored_ = true;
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
  return LINES >= kRows && COLS >= kColumns;
}

void Terminal::show(const Screen& screen) {
  if (restored_) return;
  if (bigEnough()) {
    draw(screen);
  } else {
    drawEnlargeRequest();
  }
  last_ = screen;
  drawnIsLast_ = bigEnough();
}

void Terminal::redraw() {
  // After a resize the terminal may hold anything: paint every cell again.
  clearok(curscr, TRUE);
  drawnIsLast_ = false;
  if (!bigEnough()) {
    drawEnlargeRequest();
  } else if (last_) {
    draw(*last_);
    drawnIsLast_ = true;
  } else {
    werase(stdscr);
    wrefresh(stdscr);
  }
}

std::uint32_t Terminal::attributesFor(const Cell& cell) {
  static_assert(sizeof(chtype) == sizeof(std::uint32_t));
  TerminalColour fg = mapColour(cell.fg, colours_);
  TerminalColour bg = mapColour(cell.bg, colours_);
  chtype attributes = fg.bold ? A_BOLD : A_NORMAL;
  if (colours_ > 0) attributes |= COLOR_PAIR(pairFor(fg.number, bg.number));
  return attributes;
}

void Terminal::draw(const Screen& screen) {
  if (showingRequest_) {
    werase(stdscr);
    showingRequest_ = false;
    drawnIsLast_ = false;
  }
  // Only the cells that differ from the screen drawn last are handed to curses, so curses
  // looks only at the rows that changed; after a resize or a stop everything is drawn.
  const Screen* before = drawnIsLast_ && last_ ? &*last_ : nullptr;
  std::array<chtype, kColumns + 1> line{};
  for (int row = 1; row <= kRows; ++row) {
    const Cell* now = &screen.cell(row, 1);
    int first = 1;
    int last = kColumns;
    if (before != nullptr) {
      const Cell* was = &before->cell(row, 1);
      if (std::memcmp(now, was, sizeof(Cell) * kColumns) == 0) continue;
      while (now[first - 1] == was[first - 1]) ++first;
      while (now[last - 1] == was[last - 1]) --last;
    }
    // Cells of one colour pair follow each other: the attributes are worked out once a run.
    std::uint8_t fg = now[first - 1].fg;
    std::uint8_t bg = now[first - 1].bg;
    chtype attributes = attributesFor(now[first - 1]);
    for (int column = first; column <= last; ++column) {
      const Cell& cell = now[column - 1];
      if (cell.fg != fg || cell.bg != bg) {
        fg = cell.fg;
        bg = cell.bg;
        attributes = attributesFor(cell);
      }
      line[column - first] = cellCharacter(cell.ch) | attributes;
    }
    // Copies the cells as they are, without wrapping: the bottom-right cell needs no care.
    mvwaddchnstr(stdscr, row - 1, first - 1, line.data(), last - first + 1);
  }
  setCursor(screen.cursorVisible() ? 2 : 0);
  wmove(stdscr, screen.cursorRow() - 1, screen.cursorColumn() - 1);
  wrefresh(stdscr);
}

void Terminal::drawEnlargeRequest() {
  drawnIsLast_ = false;
  werase(stdscr);
  wattrset(stdscr, A_NORMAL);
  // On a very narrow terminal the request wraps; its end may not fit, which does no harm.
  mvwaddstr(stdscr, 0, 0, kEnlargeRequest);
  setCursor(0);
  wrefresh(stdscr);
  showingRequest_ = true;
}

int Terminal::pairFor(int fg, int bg) {
  if (!defaultColours_) {
    if (fg < 0) fg = COLOR_WHITE;
    if (bg < 0) bg = COLOR_BLACK;
  }
  // Pair 0 is the terminal's own colours and cannot be changed.
  if (fg < 0 && bg < 0) return 0;
  short& pair = pairs_[(fg + 1) * 17 + (bg + 1)];
  if (pair < 0) {
    if (nextPair_ < COLOR_PAIRS &&
        init_pair(nextPair_, static_cast<short>(fg), static_cast<short>(bg)) == OK) {
      pair = nextPair_++;
    } else {
      pair = 0;
    }
  }
  return pair;
}

void Terminal::setCursor(int visibility) {
  if (visibility == cursorVisibility_) return;
  const int before = cursorVisibility_;
  cursorVisibility_ = visibility;
  if (visibility != 2) {
    curs_set(visibility);
    return;
  }
  // A block cursor where the terminal has one, else its normal cursor. On many terminals
  // (screen, tmux) the very visible cursor only changes the cursor's look and leaves a hidden
  // cursor hidden, so the normal visible cursor is asked for first.
  if (before != 1) curs_set(1);
  curs_set(2);
}

void Terminal::stepAsideIfAsked() {
  if (suspendRequested) {
    suspendRequested = 0;
    // The terminal goes back to the shell as it was before the program, then the program
    // stops; once continued it takes the terminal again and paints the screen it showed.
    endwin();
    stopHere();
    continued = 1;
  }
  if (continued) {
    continued = 0;
    // Whoever stopped the program may have changed the terminal's modes and screen.
    reset_prog_mode();
    wrefresh(stdscr);
    cursorVisibility_ = -1;
    redraw();
  }
}

Terminal::Wake Terminal::waitForInput() {
  // Sleep until the terminal has input or hangs up, or a signal (a stop, Ctrl-Z, a continue,
  // a resize) wakes the pipe. No time-out: no wake-ups while the operator thinks.
  pollfd waits[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeRead, POLLIN, 0}};
  const int ready = ::poll(waits, wakeRead >= 0 ? 2 : 1, -1);
  if (ready < 0) return errno == EINTR || errno == EAGAIN ? Wake::kSignal : Wake::kGone;
  if (waits[1].revents & POLLIN) drainWakePipe();
  const short input = waits[0].revents;
  if (input & (POLLHUP | POLLERR | POLLNVAL)) return Wake::kGone;
  return input & POLLIN ? Wake::kInput : Wake::kSignal;
}

int Terminal::waitKey() {
  if (restored_) throw InputClosed(1);
  for (;;) {
    throwIfStopped();
    stepAsideIfAsked();
    int code;
    if (mayHoldKeys_) {
      // Curses may hold keys of its own (the rest of a key sequence, a key put back, a
      // resize to report): those come first, without waiting.
      wtimeout(stdscr, 0);
      code = wgetch(stdscr);
      if (code == ERR) {
        mayHoldKeys_ = false;
        continue;
      }
    } else {
      const Wake wake = waitForInput();
      if (wake == Wake::kGone) throw InputClosed(1);
      if (wake == Wake::kSignal) {
        // A resize is reported by curses itself, as a key.
        mayHoldKeys_ = true;
        continue;
      }
      // Input is there: read it at once. A sequence's own bytes are still waited for at most
      // the escape delay.
      wtimeout(stdscr, -1);
      code = wgetch(stdscr);
    }
    throwIfStopped();
    if (code == ERR) {
      // Input that is ready yet gives no key, time after time, is the end of the input.
      if (++earlyErrors_ >= kEndOfInputReads) throw InputClosed(1);
      mayHoldKeys_ = true;
      continue;
    }
    earlyErrors_ = 0;
    // A key read as part of a sequence may leave the sequence's other bytes with curses.
    mayHoldKeys_ = code == 27 || code >= KEY_MIN;
    if (code == KEY_RESIZE) {
      redraw();
      mayHoldKeys_ = true;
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
  mayHoldKeys_ = true;
  wtimeout(stdscr, 0);
  for (;;) {
    int code = wgetch(stdscr);
    if (code == ERR) return std::nullopt;
    if (code == KEY_RESIZE) {
      redraw();
      continue;
    }
    if (!bigEnough()) continue;
    if (auto key = translateKey(code)) return key;
  }
}

}  // namespace league
