#pragma once
// Low-latency mode of a serial driver (ASYNC_LOW_LATENCY through TIOCGSERIAL/TIOCSSERIAL).
// USB serial adapters hold received bytes until their buffer fills or their latency timer
// runs out (16 ms by default on FTDI chips); a 35-byte reply then waits up to 16 ms before the
// host sees it, which adds 522 x 16 ms, about 8.4 s, to a download of 4096 colours. With the
// flag set, drivers that honour it (ftdi_sio sets its latency timer to 1 ms) pass the bytes on
// at once. Ttys without the serial ioctls (a pseudo-terminal) are left as they are.

#include <optional>

namespace platform {

// Sets ASYNC_LOW_LATENCY on the tty `fd`. Returns the driver's serial flags from before, to
// be put back on close; nullopt when the driver offers no such flags or refuses the change
// (not an error: the device works as before).
std::optional<int> RequestLowLatency(int fd);

// Puts back flags that RequestLowLatency returned. Failures are ignored: the device may be
// gone.
void RestoreSerialFlags(int fd, int flags);

}  // namespace platform
