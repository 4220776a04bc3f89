#include "console/terminal/terminal.h"

#include <curses.h>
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

extern "C" void onSignal(int signalNumber) {
  if (signalNumber == SIGTSTP) {
    suspendRequested = 1;
  } else if (signalNumber == SIGCONT) {
    continued = 1;
  } else {
    stopSignalNumber = signalNumber;
  }
}

// How long one read waits before the stop flag is looked at again, in milliseconds.
constexpr int kKeyWaitSlice = 100;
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
  installStopHandlers();
  term_ = newterm(nullptr, stdout, stdin);
  if (term_ == nullptr) {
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
  last_ = screen;
  if (bigEnough()) {
    draw(screen);
  } else {
    drawEnlargeRequest();
  }
}

void Terminal::redraw() {
  // After a resize the terminal may hold anything: paint every cell again.
  clearok(curscr, TRUE);
  if (!bigEnough()) {
    drawEnlargeRequest();
  } else if (last_) {
    draw(*last_);
  } else {
    werase(stdscr);
    wrefresh(stdscr);
  }
}

void Terminal::draw(const Screen& screen) {
  if (showingRequest_) {
    werase(stdscr);
    showingRequest_ = false;
  }
  std::array<chtype, kColumns + 1> line{};
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& cell = screen.cell(row, column);
      TerminalColour fg = mapColour(cell.fg, colours_);
      TerminalColour bg = mapColour(cell.bg, colours_);
      chtype attributes = fg.bold ? A_BOLD : A_NORMAL;
      if (colours_ > 0) attributes |= COLOR_PAIR(pairFor(fg.number, bg.number));
      line[column - 1] = cellCharacter(cell.ch) | attributes;
    }
    // Copies the cells as they are, without wrapping: the bottom-right cell needs no care.
    mvwaddchnstr(stdscr, row - 1, 0, line.data(), kColumns);
  }
  setCursor(screen.cursorVisible() ? 2 : 0);
  wmove(stdscr, screen.cursorRow() - 1, screen.cursorColumn() - 1);
  wrefresh(stdscr);
}

void Terminal::drawEnlargeRequest() {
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

bool Terminal::inputGone() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  int ready = ::poll(&input, 1, 0);
  if (ready < 0) {
    earlyErrors_ = 0;
    return errno != EINTR && errno != EAGAIN;
  }
  if (input.revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
  // Input that is ready yet gives no key, time after time, is the end of the input.
  if (input.revents & POLLIN) return ++earlyErrors_ >= kEndOfInputReads;
  earlyErrors_ = 0;
  return false;
}

int Terminal::waitKey() {
  if (restored_) throw InputClosed(1);
  wtimeout(stdscr, kKeyWaitSlice);
  for (;;) {
    throwIfStopped();
    stepAsideIfAsked();
    int code = wgetch(stdscr);
    throwIfStopped();
    if (code == ERR) {
      if (inputGone()) throw InputClosed(1);
      continue;
    }
    earlyErrors_ = 0;
    if (code == KEY_RESIZE) {
      redraw();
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
