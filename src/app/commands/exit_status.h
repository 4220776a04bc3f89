// The exit statuses of the program and of every command.
#pragma once

namespace league {

inline constexpr int kExitSuccess = 0;
// The command failed and changed nothing.
inline constexpr int kExitFailure = 1;
// The arguments were wrong; nothing was looked at.
inline constexpr int kExitUsage = 2;

}  // namespace league
