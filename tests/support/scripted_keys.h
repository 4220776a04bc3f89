// Keys for dialogue tests, written as the operator would type them.
//
// A script is a string: printable characters are themselves, and the escapes below stand for
// the editing keys. Running out of keys throws KeysExhausted, so a dialogue that asks one
// question too many fails its test instead of hanging.
//   \r or \n   Enter        \b   Backspace     \x1b   Esc
//   ~L         left arrow   ~F   a function key (any key that gives no character)
#pragma once

#include <deque>
#include <stdexcept>
#include <string_view>

#include "console/keys.h"

namespace league::testing {

struct KeysExhausted : std::runtime_error {
  KeysExhausted() : std::runtime_error("the key script ran out") {}
};

class ScriptedKeys : public KeySource {
 public:
  ScriptedKeys() = default;
  explicit ScriptedKeys(std::string_view script) { type(script); }

  // Adds keys at the end of the script.
  void type(std::string_view script);

  int waitKey() override;
  std::optional<int> pollKey() override;

  bool empty() const { return keys_.empty(); }
  std::size_t left() const { return keys_.size(); }

 private:
  std::deque<int> keys_;
};

}  // namespace league::testing
