/*
 * Maps errno values to kinds a program can test, and kinds to advice for a person. An unlisted
 * errno still carries the system's text, under kOther and without advice.
 */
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
      error.kind = SerialErrorKind::kNone;
      // strerror(0) gives a text too; clearing it makes Describe return nothing for "no error".
      error.systemText.clear();
      break;
    case ENOENT:
    case ENODEV:
    case ENXIO:
      error.kind = SerialErrorKind::kNotFound;
      break;
    case EACCES:
    case EPERM:
      error.kind = SerialErrorKind::kPermissionDenied;
      break;
    case EBUSY:
    case EWOULDBLOCK:
      error.kind = SerialErrorKind::kBusy;
      break;
    case ENOTTY:
      error.kind = SerialErrorKind::kNotASerialPort;
      break;
    // This kind has a lasting effect: SerialDevice::Fail marks the device as hung up, so later
    // transfers fail without trying.
    case EIO:
    case EPIPE:
      error.kind = SerialErrorKind::kDisconnected;
      break;
    case EINVAL:
      error.kind = SerialErrorKind::kUnsupported;
      break;
    default:
      error.kind = SerialErrorKind::kOther;
      break;
  }
  return error;
}

SerialError HangUpError() {
  // errnoValue stays 0 here, so test the error by its kind, not by errnoValue.
  return SerialError{SerialErrorKind::kDisconnected, 0, "the device hung up"};
}

std::string AdviceFor(const SerialError& error) {
  switch (error.kind) {
    case SerialErrorKind::kNotFound:
      return "not plugged in, or renamed";
    case SerialErrorKind::kPermissionDenied:
      return "add the user to the dialout group, then log in again";
    case SerialErrorKind::kBusy:
      return "in use by another program (or ModemManager)";
    case SerialErrorKind::kNotASerialPort:
      return "not a serial port";
    case SerialErrorKind::kDisconnected:
      return "disconnected";
    case SerialErrorKind::kUnsupported:
      return "the device does not support this setting";
    case SerialErrorKind::kNone:
    case SerialErrorKind::kOther:
      break;
  }
  return {};
}

// Leaves out the colon when either part is empty. A hang-up reads "the device hung up:
// disconnected".
std::string Describe(const SerialError& error) {
  const std::string advice = AdviceFor(error);
  if (error.systemText.empty()) return advice;
  if (advice.empty()) return error.systemText;
  return error.systemText + ": " + advice;
}

}  // namespace platform
