// What both serial devices (the tty's and Web Serial's) do with a failed transfer.

#include "platform/serial_device.h"

namespace platform {

SerialDevice::Transfer SerialDevice::Fail(Transfer result, const SerialError& error) {
  result.error = error;
  result.hungUp = error.kind == SerialErrorKind::kDisconnected;
  // A device that went away stays gone: every later transfer fails at once.
  if (result.hungUp) hungUp_ = true;
  return result;
}

}  // namespace platform
