// The yardstick for the cost of a key: the least an ncurses program does for a typed key. It
// echoes each key at the cursor on an 80 x 25 screen (Enter moves to the next row, Backspace
// rubs out) and refreshes, until Ctrl-D.
#include <curses.h>

int main() {
  initscr();
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(25);
  if (has_colors()) {
    start_color();
    init_pair(1, COLOR_YELLOW, COLOR_BLUE);
    wattrset(stdscr, COLOR_PAIR(1));
  }
  mvaddstr(0, 0, "ECHO");
  refresh();
  int row = 1;
  int column = 0;
  for (;;) {
    const int key = getch();
    if (key == ERR || key == 4) break;
    if (key == '\r' || key == '\n' || key == KEY_ENTER) {
      row = row % 24 + 1;
      column = 0;
    } else if (key == KEY_BACKSPACE || key == 127 || key == 8) {
      if (column > 0) mvaddch(row, --column, ' ');
    } else if (key >= 32 && key <= 126) {
      mvaddch(row, column, static_cast<chtype>(key));
      column = (column + 1) % 80;
    }
    move(row, column);
    refresh();
  }
  endwin();
  return 0;
}
