/*
 * Each change reads the driver's whole serial_struct, alters only its flags and writes it back, so
 * the port's other settings stay as they were.
 */
#include "platform/low_latency.h"

#include <linux/serial.h>
#include <sys/ioctl.h>

namespace platform {

std::optional<int> RequestLowLatency(int fd) {
  serial_struct serial{};
  if (ioctl(fd, TIOCGSERIAL, &serial) != 0) return std::nullopt;
  const int old = serial.flags;
  // With the flag already set, success needs no write.
  if ((old & ASYNC_LOW_LATENCY) != 0) return old;
  serial.flags |= ASYNC_LOW_LATENCY;
  if (ioctl(fd, TIOCSSERIAL, &serial) != 0) return std::nullopt;
  return old;
}

void RestoreSerialFlags(int fd, int flags) {
  serial_struct serial{};
  if (ioctl(fd, TIOCGSERIAL, &serial) != 0 || serial.flags == flags) return;
  serial.flags = flags;
  ioctl(fd, TIOCSSERIAL, &serial);
}

}  // namespace platform
