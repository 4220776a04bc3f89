// Keys for dialogue tests, written as the operator would type them.
//
// A script is a string: printable characters are themselves, the bytes of a character beyond
// ASCII (UTF-8) come one key each as the terminal gives them, and the escapes below stand for
// the editing keys. Running out of keys throws KeysExhausted, so a dialogue that asks one
// question too many fails its test instead of hanging.
//   \r or \n   Enter        \b   Backspace     \x1b   Esc
//   ~L         left arrow   ~F   a function key (any key that gives no character)
//
// pollKey sees only keys typed ahead: keys the operator pressed before the program looked,
// already waiting in the keyboard buffer. Keys of the plain script come when waited for.
#pragma once

#include <deque>
#include <stdexcept>
#include <string_view>

#include "console/keys.h"

namespace league::testing {

// The end of the input, as for a terminal that has gone away: the main menu's error trap lets
// it through, so a failing test sees the screen as the dialogue left it.
struct KeysExhausted : InputClosed {
  KeysExhausted() : InputClosed(1) {}
};

class ScriptedKeys : public KeySource {
 public:
  ScriptedKeys() = default;
  explicit ScriptedKeys(std::string_view script) { type(script); }

  // Adds keys at the end of the script.
  void type(std::string_view script) { add(script, false); }
  // Adds keys that are already waiting when the program next looks.
  void typeAhead(std::string_view script) { add(script, true); }

  int waitKey() override;
  std::optional<int> pollKey() override;

  bool empty() const { return keys_.empty(); }
  std::size_t left() const { return keys_.size(); }

 private:
  struct Key {
    int code;
    bool ahead;
  };
  void add(std::string_view script, bool ahead);
  std::deque<Key> keys_;
};

}  // namespace league::testing
