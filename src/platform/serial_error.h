#pragma once
// Why a serial device operation failed: a small kind a program can act on, the errno it came
// from with the system's own text, and advice a person can follow. The advice goes beside
// the program's message, never instead of it.

#include <string>

namespace platform {

enum class SerialErrorKind {
  kNone,
  kNotFound,          // no such device: not plugged in, or renamed
  kPermissionDenied,  // the user may not open it
  kBusy,              // opened by another program
  kNotASerialPort,    // exists, but is not a terminal device
  kDisconnected,      // the device went away (hang-up, I/O error)
  kUnsupported,       // the device refused a setting
  kOther,
};

struct SerialError {
  SerialErrorKind kind = SerialErrorKind::kNone;
  int errnoValue = 0;
  std::string systemText;  // strerror() of errnoValue; empty when there is none

  explicit operator bool() const { return kind != SerialErrorKind::kNone; }
};

// The error for an errno value (EWOULDBLOCK from a lock counts as busy).
SerialError SerialErrorFromErrno(int errnoValue);
// The error of a device that hung up without an errno (read() returned 0, POLLHUP).
SerialError HangUpError();

// What the user can do about `error`: "add the user to the dialout group, then log in
// again", "in use by another program (or ModemManager)", "not plugged in, or renamed",
// "disconnected", ...; empty when there is nothing to suggest.
std::string AdviceFor(const SerialError& error);

// The system's text and the advice together, e.g. "Permission denied: add the user to the
// dialout group, then log in again"; what a front end shows beside the message.
std::string Describe(const SerialError& error);

}  // namespace platform
