/*
 * Turns script strings into one queue of key codes, each marked as typed ahead or not, and serves
 * blocking waits and polls from its front.
 */
#include "support/scripted_keys.h"

namespace league::testing {

void ScriptedKeys::add(std::string_view script, bool ahead) {
  for (std::size_t i = 0; i < script.size(); ++i) {
    char c = script[i];
    if (c == '\r' || c == '\n') {
      keys_.push_back({kKeyEnter, ahead});
    } else if (c == '\b') {
      keys_.push_back({kKeyBackspace, ahead});
    } else if (c == '\x1b') {
      keys_.push_back({kKeyEscape, ahead});
    } else if (c == '~' && i + 1 < script.size() &&
               (script[i + 1] == 'L' || script[i + 1] == 'F')) {
      // Stepping i past the letter makes "~L" one key; a '~' before another character, or at the
      // end, is typed as itself.
      keys_.push_back({script[++i] == 'L' ? kKeyLeft : kOtherKey, ahead});
    } else if (static_cast<unsigned char>(c) >= 0x80) {
      // A byte of a character typed in UTF-8, one key each, as the terminal gives it.
      keys_.push_back({kUtf8Byte + static_cast<unsigned char>(c), ahead});
    } else {
      keys_.push_back({static_cast<unsigned char>(c), ahead});
    }
  }
}

int ScriptedKeys::waitKey() {
  if (keys_.empty()) throw KeysExhausted();
  int key = keys_.front().code;
  keys_.pop_front();
  return key;
}

std::optional<int> ScriptedKeys::pollKey() {
  // A plain key at the front holds back typed-ahead keys behind it until waitKey takes it.
  if (keys_.empty() || !keys_.front().ahead) return std::nullopt;
  int key = keys_.front().code;
  keys_.pop_front();
  return key;
}

}  // namespace league::testing
