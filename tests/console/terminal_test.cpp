/*
 * Checks translateKey and mapColour, the two translations between curses and the console, each
 * against a table of inputs and expected results. Key codes read from curses go in and console key
 * codes come out, while palette numbers and a terminal's colour count go in and a curses colour
 * with a bold flag comes out. The two tests share no state, and both are called here without
 * starting a curses screen.
 */
#include "console/terminal/terminal.h"

#include <gtest/gtest.h>

// Only the key codes are wanted here, not the curses macros.
#define NCURSES_NOMACROS
#include <curses.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace league {

// Stands outside the unnamed namespace because gtest finds PrintTo by argument-dependent lookup;
// inside it, failures would show raw bytes.
void PrintTo(const TerminalColour& colour, std::ostream* out) {
  *out << "colour " << colour.number << (colour.bold ? " bold" : "");
}

namespace {

// An empty expected value means that nothing was typed, which differs from kOtherKey, a key
// without a meaning here.
struct KeyCase {
  std::string name;
  int cursesKey;
  std::optional<int> expected;
};

TEST(TranslateKey, GivesTheConsoleKeyForEveryKindOfTerminalKey) {
  // Printable ASCII, 32 to 126, passes unchanged. Bytes from 128 to 255 are moved up by kUtf8Byte,
  // so 0xc3 gives kUtf8Byte + 195 and can be told from a plain character.
  const std::vector<KeyCase> cases = {
      {"line feed", '\n', kKeyEnter},
      {"carriage return", '\r', kKeyEnter},
      {"keypad enter", KEY_ENTER, kKeyEnter},
      {"backspace key", KEY_BACKSPACE, kKeyBackspace},
      {"delete character", 127, kKeyBackspace},
      {"control H", 8, kKeyBackspace},
      {"left arrow", KEY_LEFT, kKeyLeft},
      {"escape", 27, kKeyEscape},
      {"blank", ' ', ' '},
      {"digit", '7', '7'},
      {"upper-case letter", 'A', 'A'},
      {"lower-case letter", 'z', 'z'},
      {"double quote", '"', '"'},
      {"comma", ',', ','},
      {"tilde, the last printable", '~', '~'},
      {"right arrow", KEY_RIGHT, kOtherKey},
      {"up arrow", KEY_UP, kOtherKey},
      {"down arrow", KEY_DOWN, kOtherKey},
      {"home", KEY_HOME, kOtherKey},
      {"delete key", KEY_DC, kOtherKey},
      {"function key 1", KEY_F(1), kOtherKey},
      {"function key 12", KEY_F(12), kOtherKey},
      {"tab", '\t', kOtherKey},
      {"control A", 1, kOtherKey},
      {"control Z", 26, kOtherKey},
      {"NUL", 0, kOtherKey},
      {"byte above ASCII, of a character typed in UTF-8", 0xc3, kUtf8Byte + 0xc3},
      {"byte 128", 128, kUtf8Byte + 128},
      {"byte 255", 255, kUtf8Byte + 255},
      {"resize is no key", KEY_RESIZE, std::nullopt},
      {"no key read", ERR, std::nullopt},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(translateKey(c.cursesKey), c.expected) << c.name;
  }
}

// The expected colour of one palette number by the terminal's colour count; number -1 leaves the
// terminal's own colour.
struct ColourCase {
  int palette;
  TerminalColour sixteen;
  TerminalColour eight;
  TerminalColour none;
};

// Palette 12 shows the rule: its low three bits, 4, mean red, which is 1 in curses, and its fourth
// bit means bright. Sixteen colours give 1 + 8 = 9, eight give 1 in bold, and none gives -1 in
// bold.
TEST(MapColour, DrawsThePaletteOnTerminalsWithSixteenEightAndNoColours) {
  // The palette is in the PC text order; curses numbers red 1 and blue 4.
  const std::vector<ColourCase> cases = {
      {0, {COLOR_BLACK, false}, {COLOR_BLACK, false}, {-1, false}},
      {1, {COLOR_BLUE, false}, {COLOR_BLUE, false}, {-1, false}},
      {2, {COLOR_GREEN, false}, {COLOR_GREEN, false}, {-1, false}},
      {3, {COLOR_CYAN, false}, {COLOR_CYAN, false}, {-1, false}},
      {4, {COLOR_RED, false}, {COLOR_RED, false}, {-1, false}},
      {5, {COLOR_MAGENTA, false}, {COLOR_MAGENTA, false}, {-1, false}},
      {6, {COLOR_YELLOW, false}, {COLOR_YELLOW, false}, {-1, false}},
      {7, {COLOR_WHITE, false}, {COLOR_WHITE, false}, {-1, false}},
      {8, {COLOR_BLACK + 8, false}, {COLOR_BLACK, true}, {-1, true}},
      {9, {COLOR_BLUE + 8, false}, {COLOR_BLUE, true}, {-1, true}},
      {10, {COLOR_GREEN + 8, false}, {COLOR_GREEN, true}, {-1, true}},
      {11, {COLOR_CYAN + 8, false}, {COLOR_CYAN, true}, {-1, true}},
      {12, {COLOR_RED + 8, false}, {COLOR_RED, true}, {-1, true}},
      {13, {COLOR_MAGENTA + 8, false}, {COLOR_MAGENTA, true}, {-1, true}},
      {14, {COLOR_YELLOW + 8, false}, {COLOR_YELLOW, true}, {-1, true}},
      {15, {COLOR_WHITE + 8, false}, {COLOR_WHITE, true}, {-1, true}},
      {kDefaultColour, {-1, false}, {-1, false}, {-1, false}},
      // Numbers beyond the palette use their low four bits.
      {16 + 14, {COLOR_YELLOW + 8, false}, {COLOR_YELLOW, true}, {-1, true}},
      {16 + 1, {COLOR_BLUE, false}, {COLOR_BLUE, false}, {-1, false}},
  };
  for (const ColourCase& c : cases) {
    EXPECT_EQ(mapColour(c.palette, 16), c.sixteen) << "16 colours, palette " << c.palette;
    // A terminal with 256 colours must give the same answers as one with 16.
    EXPECT_EQ(mapColour(c.palette, 256), c.sixteen) << "256 colours, palette " << c.palette;
    EXPECT_EQ(mapColour(c.palette, 8), c.eight) << "8 colours, palette " << c.palette;
    EXPECT_EQ(mapColour(c.palette, 0), c.none) << "no colours, palette " << c.palette;
  }
}

}  // namespace
}  // namespace league
