#include "serial/tcomm_port.h"

#include "platform/port_name.h"

#include <cstdio>
#include <cstring>

#include "front_end/messages.h"
#include "platform/port_name.h"
#include "platform/serial_device.h"
#include "platform/ticks.h"
#include "platform/wire_trace.h"

namespace {

constexpr char kErrorReadingDcb[] = "Error reading DCB";
constexpr char kErrorSettingTimeouts[] = "Error setting COM timeouts";
constexpr char kErrorSending[] = "Error sending commands to COM Port";
constexpr char kErrorReading[] = "can't read from COM Port";

constexpr std::uint32_t kReplyBufferSize = 1024;
constexpr std::uint32_t kFirstReadDelayMs = 100;

std::string OpenErrorText(const std::string& portName) {
  return "Error opening the port: " + portName + ". Port already in use?";
}

// The reply is searched as a zero-terminated text: a zero byte hides what follows it.
bool ReplyContains(const std::string& reply, const char* word) {
  return std::strstr(reply.c_str(), word) != nullptr;
}

// A reply is whole once a final result code has come with its line end; one without a line
// end is taken when the time-out ends the read.
bool HasFinalResult(std::string_view reply) {
  const std::string text(reply);
  for (const char* result : {"OK", "ERROR"}) {
    const char* at = std::strstr(text.c_str(), result);
    if (at != nullptr && std::strchr(at, '\n') != nullptr) return true;
  }
  return false;
}

// A read that returns as soon as a byte is there, or after `ms`.
constexpr platform::CommTimeouts FirstByteWithin(std::uint32_t ms) {
  return {.ReadIntervalTimeout = platform::kMaxDword,
          .ReadTotalTimeoutMultiplier = platform::kMaxDword,
          .ReadTotalTimeoutConstant = ms};
}
// A read that returns at once with what is buffered.
constexpr platform::CommTimeouts kBufferedOnly{.ReadIntervalTimeout = platform::kMaxDword};

}  // namespace

std::string PortErrorText(const PortError& failure, const std::string& portName) {
  switch (failure.operation) {
    case PortError::Operation::kOpen: {
      const std::string advice = platform::Describe(failure.error);
      return advice.empty() ? OpenErrorText(portName)
                            : OpenErrorText(portName) + " (" + advice + ")";
    }
    case PortError::Operation::kLineSettings:
      return kErrorReadingDcb;
    case PortError::Operation::kTimeouts:
      return kErrorSettingTimeouts;
    case PortError::Operation::kWrite:
      return kErrorSending;
    case PortError::Operation::kRead:
      return kErrorReading;
    case PortError::Operation::kRefused:
    case PortError::Operation::kNone:
      break;
  }
  return {};
}

TCommPort::TCommPort(Messages* ui) : FUi(ui) {}

// Has to be defined in this file: destroying FHandle needs the full SerialDevice type, which the
// header only declares ahead.
TCommPort::~TCommPort() { ClosePort(); }

void TCommPort::ShowMessage(const std::string& text) const {
  if (FQuiet) return;
  if (FUi != nullptr) {
    FUi->ShowMessage(text);
  } else {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}

// After a failed open, for instance, ReadBytes finds no handle and reports kRead without an error,
// yet LastError still gives kOpen.
void TCommPort::Fail(PortError::Operation operation, const platform::SerialError& error) {
  // An operation that failed for want of a device keeps the reason why there is none.
  if (!FHandle && !error && FLastError.operation == PortError::Operation::kOpen) return;
  FLastError = {operation, error};
}

bool TCommPort::IsOpen() const { return FHandle != nullptr; }

void TCommPort::SetPortSettings(const std::string& portName, std::int32_t baudRate,
                                std::int32_t dataBits, const std::string& stopBits,
                                const std::string& parity, const platform::CommTimeouts& timeouts) {
  FPortName = portName;
  FBaudRate = baudRate;
  FDataBits = dataBits;
  FStopBits = stopBits;
  FParity = parity;
  FTimeouts = timeouts;
  FConfigured = true;
}

bool TCommPort::OpenPort() {
  if (!FConfigured) return false;
  // Released first because OpenDevice replaces FHandle only after the new open has succeeded; the
  // old device would otherwise still be held while the same port is opened again.
  if (FHandle) ClosePort();
  if (!OpenDevice(FPortName)) return false;
  if (!ApplyLineSettings(FBaudRate, FDataBits, FStopBits, FParity)) return false;
  return SetTimeouts(FTimeouts);
}

bool TCommPort::TryOpenPort() {
  FQuiet = true;
  const bool opened = OpenPort();
  // Lowered on either result; left set, it would mute later failures too.
  FQuiet = false;
  return opened;
}

bool TCommPort::OpenDevice(const std::string& portName) {
  FDeviceName = platform::PortName::Parse(portName).NameWithColon();

  platform::SerialError error;
  auto device = platform::SerialDevice::Open(FDeviceName, &error);
  if (!device) {
    // A failed open leaves no device behind, so the next exchange tries to open again.
    FHandle.reset();
    Fail(PortError::Operation::kOpen, error);
    const std::string text = OpenErrorText(portName);
    const std::string advice = platform::Describe(error);
    if (FQuiet) return false;
    if (FUi != nullptr) {
      FUi->ShowPortError(text, advice);
    } else {
      std::fprintf(stderr, "COM Port Error: %s\n", text.c_str());
      if (!advice.empty()) std::fprintf(stderr, "  (%s)\n", advice.c_str());
    }
    return false;
  }
  FHandle = std::move(device);
  FConfigured = true;
  FPortName = portName;
  FATReady = false;
  return true;
}

bool TCommPort::ApplyLineSettings(std::int32_t baudRate, std::int32_t dataBits,
                                  const std::string& stopBits, const std::string& parity) {
  if (!FHandle) {
    Fail(PortError::Operation::kLineSettings);
    ShowMessage(kErrorReadingDcb);
    return false;
  }
  platform::LineSettings settings;
  settings.baudRate = static_cast<std::uint32_t>(baudRate);
  settings.dataBits = static_cast<std::uint8_t>(dataBits & 0xFF);
  settings.parity = platform::ParityFromText(parity);
  settings.stopBits = platform::StopBitsFromText(stopBits);

  platform::SerialError error;
  switch (FHandle->SetLineSettings(settings, &error)) {
    case platform::SerialDevice::LineResult::kReadFailed:
      Fail(PortError::Operation::kLineSettings, error);
      ShowMessage(kErrorReadingDcb);
      return false;
    case platform::SerialDevice::LineResult::kRefused:
      Fail(PortError::Operation::kRefused, error);
      return false;
    case platform::SerialDevice::LineResult::kApplied:
      break;
  }
  FBaudRate = baudRate;
  FDataBits = dataBits;
  FStopBits = stopBits;
  FParity = parity;
  return true;
}

bool TCommPort::SetTimeouts(const platform::CommTimeouts& timeouts) {
  if (!FHandle) {
    Fail(PortError::Operation::kTimeouts);
    ShowMessage(kErrorSettingTimeouts);
    return false;
  }
  FHandle->SetTimeouts(timeouts);
  // The stored set is what the next OpenPort installs and what ExchangeForResult saves and puts
  // back, so it has to follow the device.
  FTimeouts = timeouts;
  return true;
}

void TCommPort::ClosePort() {
  FHandle.reset();
  FAnsweredAt = false;
}

void TCommPort::PurgePort() {
  if (!FHandle) return;
  FHandle->PurgeInput();
  // The output half has nothing to abandon: every write has drained before it returned. A
  // flush of the output here would throw away a frame the other side has not picked up yet.
}

std::uint32_t TCommPort::WriteBytes(const void* buffer, std::uint32_t count) {
  FAnsweredAt = false;  // whatever goes out now may change what the phone answers to
  if (!FHandle && FConfigured && !OpenPort()) return 0;
  if (!FHandle) return 0;
  const auto written = FHandle->Write(buffer, count);
  if (FTrace) FTrace->Written(static_cast<std::uint32_t>(FBaudRate), buffer, written.count);
  if (!written.ok()) {
    Fail(PortError::Operation::kWrite, written.error);
    ShowMessage(kErrorSending);
    return 0;
  }
  return written.count;
}

std::uint32_t TCommPort::ReadBytes(void* buffer, std::uint32_t capacity) {
  // Cleared on entry so that the flag describes this read alone; SendAndWait needs it to tell a
  // hang-up from a read that merely brought nothing, as both return 0.
  FLastReadHungUp = false;
  if (!FHandle) {
    Fail(PortError::Operation::kRead);
    ShowMessage(kErrorReading);
    return 0;
  }
  const auto read = FHandle->Read(buffer, capacity);
  if (FTrace) FTrace->Read(static_cast<std::uint32_t>(FBaudRate), buffer, read.count);
  if (!read.ok()) {
    FLastReadHungUp = read.hungUp;
    Fail(PortError::Operation::kRead, read.error);
    ShowMessage(kErrorReading);
    return 0;
  }
  return read.count;
}

std::string TCommPort::SendAndWait(const std::string& command, std::int32_t timeoutMs) {
  if (!FHandle && FConfigured && !OpenPort()) return {};
  SetTimeouts(kExchangeTimeouts);
  PurgePort();

  const std::string line = command + '\r';
  if (WriteBytes(line.data(), static_cast<std::uint32_t>(line.size())) == 0) return {};
  // A negative time-out counts as zero.
  const std::uint32_t timeout = timeoutMs > 0 ? static_cast<std::uint32_t>(timeoutMs) : 0;
  if (FReplyDriven) {
    std::string reply = ReadUntilWhole(HasFinalResult, timeout);
    FAnsweredAt = ReplyContains(reply, "OK");
    return reply;
  }

  const std::uint32_t start = platform::TickCount();
  platform::SleepMs(kFirstReadDelayMs);

  // Ticks are compared as unsigned differences, so the wrap of the counter does no harm. A
  // time-out of zero ends the exchange after its one pass.
  const std::uint32_t third = timeout / 3;
  std::string reply;
  char buffer[kReplyBufferSize];
  for (;;) {
    const std::uint32_t got = ReadBytes(buffer, kReplyBufferSize);
    reply.append(buffer, got);
    // Once the device has hung up no byte can come any more; each further pass would only
    // fail at once and show its message again.
    if (got == 0 && FLastReadHungUp) break;
    const std::uint32_t elapsed = platform::TickCount() - start;
    if (elapsed >= timeout) break;
    if (elapsed >= third && !reply.empty()) break;
    if (ReplyContains(reply, "OK")) break;
    if (ReplyContains(reply, "ERROR")) break;
  }
  return reply;
}

std::string TCommPort::ReadUntilWhole(bool (*whole)(std::string_view reply),
                                      std::uint32_t timeoutMs) {
  std::string reply;
  if (!FHandle) return reply;
  const std::uint32_t start = platform::TickCount();
  char buffer[kReplyBufferSize];
  for (;;) {
    const std::uint32_t elapsed = platform::TickCount() - start;
    if (elapsed >= timeoutMs) break;
    if (!SetTimeouts(FirstByteWithin(timeoutMs - elapsed))) return reply;
    const std::uint32_t got = ReadBytes(buffer, kReplyBufferSize);
    reply.append(buffer, got);
    if (got == 0 && FLastReadHungUp) break;
    if (whole(reply)) {
      SetTimeouts(kBufferedOnly);
      reply.append(buffer, ReadBytes(buffer, kReplyBufferSize));
      break;
    }
  }
  SetTimeouts(kExchangeTimeouts);
  return reply;
}
