#include "platform/serial_error.h"

#include <cerrno>
#include <cstring>

namespace platform {

SerialError SerialErrorFromErrno(int e) {
  SerialError error;
  error.errnoValue = e;
  error.systemText = std::strerror(e);
  switch (e) {
    case 0:
      error.kind = SerialErrorKind::None;
      error.systemText.clear();
      break;
    case ENOENT:
    case ENODEV:
    case ENXIO:
      error.kind = SerialErrorKind::NotFound;
      break;
    case EACCES:
    case EPERM:
      error.kind = SerialErrorKind::PermissionDenied;
      break;
    case EBUSY:
    case EWOULDBLOCK:
      error.kind = SerialErrorKind::Busy;
      break;
    case ENOTTY:
      error.kind = SerialErrorKind::NotASerialPort;
      break;
    case EIO:
    case EPIPE:
      error.kind = SerialErrorKind::Disconnected;
      break;
    case EINVAL:
      error.kind = SerialErrorKind::Unsupported;
      break;
    default:
      error.kind = SerialErrorKind::Other;
      break;
  }
  return error;
}

SerialError HangUpError() {
  return SerialError{SerialErrorKind::Disconnected, 0, "the device hung up"};
}

std::string AdviceFor(const SerialError& error) {
  switch (error.kind) {
    case SerialErrorKind::NotFound:
      return "not plugged in, or renamed";
    case SerialErrorKind::PermissionDenied:
      return "add the user to the dialout group, then log in again";
    case SerialErrorKind::Busy:
      return "in use by another program (or ModemManager)";
    case SerialErrorKind::NotASerialPort:
      return "not a serial port";
    case SerialErrorKind::Disconnected:
      return "disconnected";
    case SerialErrorKind::Unsupported:
      return "the device does not support this setting";
    case SerialErrorKind::None:
    case SerialErrorKind::Other:
      break;
  }
  return {};
}

std::string Describe(const SerialError& error) {
  const std::string advice = AdviceFor(error);
  if (error.systemText.empty()) return advice;
  if (advice.empty()) return error.systemText;
  return error.systemText + ": " + advice;
}

}  // namespace platform
