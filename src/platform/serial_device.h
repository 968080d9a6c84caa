#pragma once
// SerialDevice: one open serial device (a tty), the stand-in for the Win32 communications
// functions: open by name, line settings, read/write time-outs, purge, blocking read and
// write, close.
//
// Open: the name is turned into a path by DevicePathForName. The device is opened read/write
// without becoming the controlling terminal, refused unless it is a tty, locked against a
// second open (flock, and TIOCEXCL against other programs), and put in raw mode (8 data bits,
// no parity, 1 stop bit until SetLineSettings, receiver on, modem lines ignored; VMIN 1 on
// the non-blocking descriptor, so that read() returns 0 only on a hang-up), and asked for
// low-latency mode where the driver offers it (low_latency.h: a USB adapter then passes each
// reply on at once instead of after its latency timer, up to 16 ms a block, 8.4 s on a
// download of 4096 colours; a pty has no such mode and is used as it is). Closing restores
// the settings and the serial flags the device had before and lifts the exclusive mode.
//
// Reads and writes block the caller, bounded by the time-outs in force (comm_timeouts.h;
// all zero until SetTimeouts, which means "no limit"). A write returns only once its bytes
// have left the driver (drained), so no output is ever pending after it. A device that hangs
// up makes the current and every later read fail at once (never a wait for the time-out).
// Interrupted system calls are retried.
//
// Not thread-safe: one thread uses a device at a time.
//
// The browser build (web/serial_device.cpp) keeps this contract on Web Serial, where it can;
// what differs is said there.

#if !defined(__EMSCRIPTEN__)
#include <termios.h>
#endif

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/comm_timeouts.h"
#include "platform/line_result.h"
#include "platform/line_settings.h"
#include "platform/serial_error.h"

namespace platform {

// "COM1:" and "COM1" name the same device (one trailing colon is dropped); a bare "COMn"
// (n >= 1, any case) is /dev/ttyS(n-1); anything else is a path.
std::string DevicePathForName(const std::string& name);

class SerialDevice {
 public:
  // Opens the device named `name`. Null, with `error` filled in when given, on failure.
  static std::unique_ptr<SerialDevice> Open(const std::string& name, SerialError* error);

  ~SerialDevice();
  SerialDevice(const SerialDevice&) = delete;
  SerialDevice& operator=(const SerialDevice&) = delete;

  const std::string& Path() const { return path_; }

  using LineResult = platform::LineResult;
  // Sets speed, character size, parity and stop bits at once; every other setting stays.
  LineResult SetLineSettings(const LineSettings& settings, SerialError* error);

  // Installs the time-outs for the following reads and writes. Always succeeds.
  void SetTimeouts(const CommTimeouts& timeouts) { timeouts_ = timeouts; }
  const CommTimeouts& Timeouts() const { return timeouts_; }
  // True when the driver offers low-latency mode and it is on for this open.
  bool LowLatency() const;

  // Throws away every byte received and not yet read.
  void PurgeInput();

  struct Transfer {
    std::uint32_t count = 0;  // bytes moved, also before a failure
    SerialError error;        // set when the operation failed
    bool hungUp = false;      // the failure is a hang-up: the device is gone
    bool ok() const { return !error; }
  };
  // Reads up to `capacity` bytes: returns when all have arrived or a time-out ends the read
  // (success with fewer bytes, possibly none); fails on a hang-up or an I/O error.
  Transfer Read(void* buffer, std::uint32_t capacity);
  // Writes all `count` bytes and waits until they have left the driver. When the write
  // time-out ends it first, the bytes not yet sent are abandoned and the result is a success
  // with the count that went out.
  Transfer Write(const void* buffer, std::uint32_t count);

 private:
  Transfer Fail(Transfer result, const SerialError& error);

  std::string path_;
  CommTimeouts timeouts_{};
  bool hungUp_ = false;
#if defined(__EMSCRIPTEN__)
  SerialDevice(int line, std::string path);
  int line_ = 0;  // the handle of the open line in serial_lines.js
#else
  SerialDevice(int fd, std::string path, const termios& saved);
  int fd_ = -1;
  termios saved_{};
  std::optional<int> savedSerialFlags_;  // the driver's serial flags before the open
#endif
};

}  // namespace platform
