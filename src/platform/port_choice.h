#pragma once
// ChoosePort: the port a run uses when the user names none, and why, in words for the user.
//
// In this order:
// - the port the environment names ($TARNVIK_PORT, handed in by the caller), when not empty;
// - else the one port that is plainly a phone's cable: a USB port, a Bluetooth link or a
//   virtual phone (PortKind other than kBuiltIn);
// - else, when there is no such port at all, the one built-in port the kernel reports. A
//   serial console or an empty COM1 never wins over a cable, and of two built-in ports
//   neither is guessed.
// A port that the system uses (its console, a login's terminal) is never chosen by itself: it
// is passed over before these steps, and the reason names it and why.
// When none or several ports qualify at the step that decides, nothing is chosen, and the
// candidates are the ones the user may pick from.

#include <optional>
#include <string>
#include <vector>

#include "platform/port_registry.h"

namespace platform {

struct PortChoice {
  std::string device;  // the port to open; empty when none was chosen
  // "using /dev/ttyUSB0 (Prolific PL2303)", or why none was chosen.
  std::string reason;
  std::vector<SerialPortInfo> candidates{};  // nothing chosen: the ports to pick from, by path
  std::vector<SerialPortInfo> passedOver{};  // ports the system uses, with that use, by path
  bool Chosen() const { return !device.empty(); }
};

// `ports` as PortRegistry::Ports() lists them; `environmentPort` the value of $TARNVIK_PORT
// when it is set.
PortChoice ChoosePort(const std::vector<SerialPortInfo>& ports,
                      const std::optional<std::string>& environmentPort);

}  // namespace platform
