/*
 * Cuts a text at its first colon into name and description, and remembers whether there was a
 * colon so that "COM1:" can be given back whole.
 */
#include "platform/port_name.h"

#include "platform/serial_device.h"

namespace platform {

PortName PortName::Parse(std::string_view text) {
  PortName port;
  const std::size_t colon = text.find(':');
  port.name_ = std::string(text.substr(0, colon));
  if (colon != std::string_view::npos) {
    port.hadColon_ = true;
    std::string_view rest = text.substr(colon + 1);
    // Only one blank goes: a second one stays at the front of the description.
    if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    port.description_ = std::string(rest);
  }
  return port;
}

std::string PortName::Entry(std::string_view device, std::string_view description) {
  return std::string(device) + ": " + std::string(description);
}

bool PortName::CanBeNamed(std::string_view device) {
  return device.find(':') == std::string_view::npos;
}

std::string PortName::DevicePath() const { return DevicePathForName(name_); }

// The size test also keeps back() off an empty text; a full entry such as "COM1: x" does not match
// "COM1".
bool PortName::IsNamedBy(std::string_view stored) const {
  return stored == name_ || (stored.size() == name_.size() + 1 && stored.back() == ':' &&
                             stored.substr(0, name_.size()) == name_);
}

}  // namespace platform
