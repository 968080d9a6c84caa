#pragma once
// PhoneLine: the program's port (a TATCommand with a recording front end) on the device of a
// running virtual phone. The port is configured with the exchange time-outs from the start,
// so every BFB read waits up to 100 ms for its answer, as it does after the first SendAndWait
// of a run; the first write opens the device.

#include <chrono>
#include <string>
#include <vector>

#include "phone/virtual_phone.h"
#include "recording_front_end.h"
#include "serial/tat_command.h"

namespace protocol_testing {

class PhoneLine {
 public:
  explicit PhoneLine(phone::PhoneOptions options = {}, std::int32_t baudRate = 57600);
  ~PhoneLine();
  PhoneLine(const PhoneLine&) = delete;
  PhoneLine& operator=(const PhoneLine&) = delete;

  bool Started() const { return started_; }

  // What the phone heard, in order: "RX <hex>" for each command line or frame it took in,
  // "NOISE <hex>" for bytes that made no command or frame (runs of noise joined into one
  // entry, as the phone may see them in several pieces). Waits first until `last` (hex) is in
  // the trace, so that everything the program wrote before it has been heard.
  std::vector<std::string> HeardUpTo(const std::string& last) const;
  // The hex of every reply the phone sent, in order.
  std::vector<std::string> Sent() const;

  // The line speed of the device as the program set it (read on a descriptor of our own).
  unsigned TtySpeed() const;

  phone::VirtualPhone phone;
  RecordingFrontEnd ui;
  TATCommand port{&ui};

 private:
  bool started_ = false;
  int observer_ = -1;
};

// The hex text of a line of text, e.g. Hex("AT\r") == "41540D".
std::string Hex(const std::string& text);

}  // namespace protocol_testing
