// Where keys come from. The terminal reads a real keyboard; tests play a script.
#pragma once

#include <optional>
#include <stdexcept>

namespace league {

// Keys as a KeySource delivers them: printable characters (32 to 126) as themselves, the
// editing keys under the character codes the system knows them by, and every other key
// (function keys, other cursor keys, control characters) as kOtherKey; the bytes of a
// character beyond ASCII as kUtf8Byte plus each byte.
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyEnter = 13;
inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyLeft = 0x101;
inline constexpr int kOtherKey = 0x100;
// A byte of a character typed in UTF-8 beyond ASCII (128 to 255) comes as kUtf8Byte plus
// the byte, one key per byte: only a text answer puts them together again.
inline constexpr int kUtf8Byte = 0x200;

class KeySource {
 public:
  virtual ~KeySource() = default;
  // Blocks until a key is pressed.
  virtual int waitKey() = 0;
  // A key already waiting, used up; nothing if none is waiting. Never blocks.
  virtual std::optional<int> pollKey() = 0;
};

// Thrown by a KeySource when no key can come any more: the terminal went away or the program
// was asked to stop. It is not a LeagueError, so no menu catches it; the program ends.
struct InputClosed : std::runtime_error {
  explicit InputClosed(int status) : std::runtime_error("input closed"), exitStatus(status) {}
  int exitStatus;
};

}  // namespace league
