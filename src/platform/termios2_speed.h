#pragma once
// Line speeds outside the termios table (1843200, 3686400, ...) go through the kernel's
// termios2 interface with BOTHER. Kept in its own file because the kernel's termios headers
// cannot be included beside <termios.h>.

#include <cstdint>

namespace platform {

enum class CustomSpeedResult { Applied, ReadFailed, Refused };

// On the tty `fd`: clears `cflagClear` and sets `cflagSet` in the control flags, and sets
// input and output speed to `bitsPerSecond`, in one call. `errnoValue` gets the reason of a
// failure.
CustomSpeedResult SetCustomSpeed(int fd, unsigned int cflagClear, unsigned int cflagSet,
                                 std::uint32_t bitsPerSecond, int& errnoValue);

}  // namespace platform
