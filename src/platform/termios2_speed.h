#pragma once
// Line speeds outside the termios table (1843200, 3686400, ...) go through the kernel's
// termios2 interface with BOTHER, and only termios2 reports them back. Kept in its own file
// because the kernel's termios headers cannot be included beside <termios.h>.

#include <cstdint>

#include "platform/line_result.h"

namespace platform {

// On the tty `fd`: clears `cflagClear` and sets `cflagSet` in the control flags, and sets
// input and output speed to `bitsPerSecond`, in one call. `errnoValue` gets the reason of a
// failure.
LineResult SetCustomSpeed(int fd, unsigned int cflagClear, unsigned int cflagSet,
                          std::uint32_t bitsPerSecond, int& errnoValue);

// A tty's settings as the kernel keeps them, with the speeds as numbers (a standard rate and
// a BOTHER rate alike). The flags carry the same bits as those of <termios.h>.
struct TtySettings {
  std::uint32_t inputSpeed = 0;   // bits per second
  std::uint32_t outputSpeed = 0;  // bits per second
  std::uint32_t iflag = 0;
  std::uint32_t oflag = 0;
  std::uint32_t cflag = 0;
  std::uint32_t lflag = 0;
  std::uint8_t vmin = 0;
  std::uint8_t vtime = 0;
};

// Reads the settings of the tty `fd`; on the master of a pseudo-terminal they are those of
// its slave. False, with `errnoValue` set and `settings` untouched, when they cannot be read.
bool ReadTtySettings(int fd, TtySettings& settings, int& errnoValue);

}  // namespace platform
