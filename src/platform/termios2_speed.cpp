/*
 * Reads and changes a tty through the termios2 ioctls, which hold its speeds as plain numbers. A
 * change reads the current settings, edits them and writes them back, so what it does not name
 * stays as it was.
 */
#include "platform/termios2_speed.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>

namespace platform {

LineResult SetCustomSpeed(int fd, unsigned int cflagClear, unsigned int cflagSet,
                          std::uint32_t bitsPerSecond, int& errnoValue) {
  termios2 t{};
  if (ioctl(fd, TCGETS2, &t) != 0) {
    errnoValue = errno;
    return LineResult::kReadFailed;
  }
  // The output rate's code and, shifted by IBSHIFT, the input's are both cleared first, since bits
  // left from an old code would mix with BOTHER.
  t.c_cflag &= ~(cflagClear | CBAUD | (CBAUD << IBSHIFT));
  t.c_cflag |= cflagSet | BOTHER | (BOTHER << IBSHIFT);
  t.c_ispeed = bitsPerSecond;
  t.c_ospeed = bitsPerSecond;
  int rc;
  do {
    rc = ioctl(fd, TCSETS2, &t);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    errnoValue = errno;
    return LineResult::kRefused;
  }
  return LineResult::kApplied;
}

bool ReadTtySettings(int fd, TtySettings& settings, int& errnoValue) {
  termios2 t{};
  if (ioctl(fd, TCGETS2, &t) != 0) {
    errnoValue = errno;
    return false;
  }
  settings.inputSpeed = t.c_ispeed;
  settings.outputSpeed = t.c_ospeed;
  settings.iflag = t.c_iflag;
  settings.oflag = t.c_oflag;
  settings.cflag = t.c_cflag;
  settings.lflag = t.c_lflag;
  settings.vmin = t.c_cc[VMIN];
  settings.vtime = t.c_cc[VTIME];
  return true;
}

}  // namespace platform
