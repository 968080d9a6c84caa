#pragma once
// PortOnPhone: the program's port (a TATCommand with a recording front end) on the device of a
// running virtual phone, 8 data bits, 1 stop bit, no parity. The port is only configured: its
// first write opens the device. It starts with the exchange time-outs (a read waits up to
// 100 ms for its answer, as after the first SendAndWait of a run) or with the window's
// start-up set. Destroying it closes the port, then stops the phone.

#include <cstdint>

#include "phone/virtual_phone.h"
#include "recording_front_end.h"
#include "serial/tat_command.h"

namespace testing_support {

enum class StartTimeouts { kExchange, kWindowStartUp };

class PortOnPhone {
 public:
  // A phone that does not start is a test failure; the port is then left unconfigured.
  explicit PortOnPhone(phone::PhoneOptions options = {}, std::int32_t baudRate = 57600,
                       StartTimeouts timeouts = StartTimeouts::kExchange);
  ~PortOnPhone();
  PortOnPhone(const PortOnPhone&) = delete;
  PortOnPhone& operator=(const PortOnPhone&) = delete;

  bool Started() const { return started_; }

  phone::VirtualPhone phone;
  RecordingFrontEnd ui;
  TATCommand port{&ui};

 private:
  bool started_ = false;
};

}  // namespace testing_support
