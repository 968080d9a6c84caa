// SerialDevice on Web Serial. The ports themselves live on the JavaScript side (serial_lines.js):
// the page hands over the ports the user granted, by name; a device here is the handle of one
// open line there. Every wait (open, write, a read that finds nothing buffered) unwinds the wasm
// stack (ASYNCIFY) and resumes when the browser has something, so reads and writes block the
// caller as on a tty while the page stays alive.
//
// What differs from a tty, by the nature of Web Serial:
//   - the line settings are fixed when a port opens: a change is a close and a reopen, done only
//     when a setting actually changes; bytes already received stay buffered across it;
//   - 7 or 8 data bits, 1 or 2 stop bits, no/even/odd parity; anything else is refused;
//   - a write returns when the browser has handed its bytes to the system;
//   - a purge drops what has reached the page; bytes still inside the system come later.
#include "platform/serial_device.h"

#include <emscripten.h>

#include <cerrno>
#include <chrono>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// The reasons serial_lines.js gives for a failed open, as errno values of this system.
int ErrnoForOpenFailure(int reason) {
  switch (reason) {
    case 1:
      return ENOENT;  // no port of that name was granted, or it was unplugged
    case 2:
      return EBUSY;  // open in another program or tab
    case 3:
      return EACCES;  // the browser denied it
    case 4:
      return EINVAL;  // the settings were refused
    default:
      return EIO;
  }
}

bool WebSerialTakes(const LineSettings& settings) {
  return settings.baudRate > 0 && (settings.dataBits == 7 || settings.dataBits == 8) &&
         (settings.parity == Parity::kNone || settings.parity == Parity::kOdd ||
          settings.parity == Parity::kEven) &&
         settings.stopBits != StopBits::kOnePointFive;
}

// clang-format off
// A handle above 0, or minus the failure reason (ErrnoForOpenFailure).
EM_ASYNC_JS(int, OpenLine, (const char* name), {
  return await Module.serialLines.open(UTF8ToString(name));
});
// 0 applied, minus the failure reason otherwise.
EM_ASYNC_JS(int, ConfigureLine,
            (int handle, std::uint32_t baudRate, int dataBits, int parity, int stopBits), {
  return await Module.serialLines.configure(handle, baudRate >>> 0, dataBits, parity, stopBits);
});
EM_ASYNC_JS(void, CloseLine, (int handle), { await Module.serialLines.close(handle); });
// Moves up to `capacity` buffered bytes to `buffer`; returns the count, -1 once the line has
// hung up and nothing is left.
EM_JS(int, TakeBytes, (int handle, void* buffer, std::uint32_t capacity), {
  return Module.serialLines.take(handle, buffer, capacity >>> 0);
});
// Resolves once `wanted` bytes are buffered, the line hangs up, or `ms` milliseconds (-1: no
// limit) pass.
EM_ASYNC_JS(void, WaitForBytes, (int handle, double ms, std::uint32_t wanted), {
  await Module.serialLines.waitForBytes(handle, ms, wanted >>> 0);
});
// The count written, -1 when the line is gone.
EM_ASYNC_JS(int, WriteLine, (int handle, const void* buffer, std::uint32_t count, double limitMs), {
  return await Module.serialLines.write(handle, buffer, count >>> 0, limitMs);
});
EM_JS(void, PurgeLine, (int handle), { Module.serialLines.purge(handle); });
// clang-format on

}  // namespace

std::unique_ptr<SerialDevice> SerialDevice::Open(const std::string& name, SerialError* error) {
  const std::string path = DevicePathForName(name);
  const int handle = OpenLine(path.c_str());
  if (handle <= 0) {
    if (error) *error = SerialErrorFromErrno(ErrnoForOpenFailure(-handle));
    return nullptr;
  }
  return std::unique_ptr<SerialDevice>(new SerialDevice(handle, path));
}

SerialDevice::SerialDevice(int line, std::string path) : path_(std::move(path)), line_(line) {}

SerialDevice::~SerialDevice() { CloseLine(line_); }

// Web Serial has no such mode; the browser passes bytes on as they come.
bool SerialDevice::LowLatency() const { return false; }

SerialDevice::LineResult SerialDevice::SetLineSettings(const LineSettings& settings,
                                                       SerialError* error) {
  if (!WebSerialTakes(settings)) {
    if (error) *error = SerialErrorFromErrno(EINVAL);
    return LineResult::kRefused;
  }
  const int result =
      ConfigureLine(line_, settings.baudRate, settings.dataBits, static_cast<int>(settings.parity),
                    settings.stopBits == StopBits::kTwo ? 2 : 1);
  if (result == 0) return LineResult::kApplied;
  const int e = ErrnoForOpenFailure(-result);
  if (error) *error = SerialErrorFromErrno(e);
  // A port that could not be opened again is gone for this device: later reads fail.
  if (e != EINVAL) hungUp_ = true;
  return LineResult::kRefused;
}

void SerialDevice::PurgeInput() { PurgeLine(line_); }

SerialDevice::Transfer SerialDevice::Read(void* buffer, std::uint32_t capacity) {
  Transfer result;
  auto* bytes = static_cast<unsigned char*>(buffer);
  ReadTimer timer(timeouts_, capacity, Clock::now());

  for (;;) {
    if (hungUp_) return Fail(result, HangUpError());
    if (result.count < capacity) {
      const int n = TakeBytes(line_, bytes + result.count, capacity - result.count);
      if (n > 0) {
        result.count += static_cast<std::uint32_t>(n);
        timer.BytesArrived(result.count, Clock::now());
        continue;
      }
      if (n < 0) return Fail(result, HangUpError());
    }
    const auto left = timer.Remaining(Clock::now());
    if (left && left->count() == 0) return result;
    // Without an interval limit nothing depends on when each byte comes: the read sleeps until
    // all have (a resume per chunk costs more than the chunk, and a slow line sends many).
    const std::uint32_t wanted =
        timeouts_.ReadIntervalTimeout == 0 ? capacity - result.count : std::uint32_t{1};
    WaitForBytes(line_, left ? static_cast<double>(left->count()) : -1.0, wanted);
  }
}

SerialDevice::Transfer SerialDevice::Write(const void* buffer, std::uint32_t count) {
  Transfer result;
  if (hungUp_) return Fail(result, HangUpError());
  const auto limitMs = WriteTimeLimitMs(timeouts_, count);
  const int written =
      WriteLine(line_, buffer, count, limitMs ? static_cast<double>(*limitMs) : -1.0);
  if (written < 0) return Fail(result, HangUpError());
  result.count = static_cast<std::uint32_t>(written);
  return result;
}

}  // namespace platform
