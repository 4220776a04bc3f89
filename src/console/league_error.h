// The system's numbered error conditions. File, printer and console operations throw a
// LeagueError; the main menu loop catches it, shows the screen for its number and carries on.
#pragma once

#include <stdexcept>
#include <string>

namespace league {

inline constexpr int kErrIllegalFunctionCall = 5;
// The memory ran out in the middle of a menu function.
inline constexpr int kErrOutOfMemory = 7;
inline constexpr int kErrSubscriptOutOfRange = 9;
inline constexpr int kErrPrinterTimeout = 24;
inline constexpr int kErrDeviceFault = 25;
inline constexpr int kErrOutOfPaper = 27;
// Anything else that stopped a menu function: a fault of the program itself.
inline constexpr int kErrInternal = 51;
inline constexpr int kErrFileNotFound = 53;
inline constexpr int kErrChannelOpen = 55;
inline constexpr int kErrDeviceIo = 57;
inline constexpr int kErrDiskFull = 61;
inline constexpr int kErrPastEndOfFile = 62;
inline constexpr int kErrWriteProtected = 70;
inline constexpr int kErrDiskNotReady = 71;
// Something other than a plain file of a league's size is in a file's place: a symbolic link,
// a FIFO, a device, a folder, or a file larger than any league can be (16 MB). It is shown by
// the general error screen. The number is the one a link met without being followed gives
// (100 + ELOOP), so every refusal of that kind shows the same number.
inline constexpr int kErrNotAPlainFile = 140;

struct LeagueError : std::runtime_error {
  explicit LeagueError(int n, const std::string& what = {})
      : std::runtime_error(what.empty() ? "error " + std::to_string(n) : what), number(n) {}
  int number;
};

}  // namespace league
