#pragma once
// PortName: a port as a person or a list names it, read in one place. What the user types
// (--port, TARNVIK_PORT), what the setup page stores and what a port list entry shows all
// arrive as text:
//   "/dev/ttyUSB0"                         a device path
//   "COM1", "COM1:"                        the Windows names; COMn is /dev/ttyS(n-1)
//   "/dev/ttyUSB0: FT232R USB UART (FTDI)"  a list entry: the name, ": ", a description
// The name ends at the first colon; everything after it is the description. A device whose
// path holds a colon therefore cannot be named in an entry (CanBeNamed).

#include <string>
#include <string_view>

namespace platform {

class PortName {
 public:
  static PortName Parse(std::string_view text);

  // The port list's entry for a device: "<device>: <description>".
  static std::string Entry(std::string_view device, std::string_view description);
  // False for a path with a colon, which an entry would cut short.
  static bool CanBeNamed(std::string_view device);

  // The text before the first colon (the whole text without one): "COM1", "/dev/ttyUSB0".
  const std::string& Name() const { return name_; }
  // The name with its colon when the text had one ("COM1:"), as the device is opened.
  std::string NameWithColon() const { return hadColon_ ? name_ + ":" : name_; }
  // What follows the colon, without the blank after it; empty without one.
  const std::string& Description() const { return description_; }
  // The device to open: COMn turned into /dev/ttyS(n-1), any other name as it is.
  std::string DevicePath() const;
  // Whether a stored text names this port: the name, or the name with its colon.
  bool IsNamedBy(std::string_view stored) const;

 private:
  std::string name_;
  std::string description_;
  bool hadColon_ = false;
};

}  // namespace platform
