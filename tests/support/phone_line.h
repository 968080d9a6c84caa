#pragma once
// PhoneLine: the program's port on the device of a running virtual phone (PortOnPhone, with
// the exchange time-outs from the start, so every BFB read waits up to 100 ms for its answer,
// as it does after the first SendAndWait of a run), and what the phone heard and sent.

#include <chrono>
#include <string>
#include <vector>

#include "hex_text.h"
#include "port_on_phone.h"

namespace protocol_testing {

using testing_support::Hex;

class PhoneLine : public testing_support::PortOnPhone {
 public:
  explicit PhoneLine(phone::PhoneOptions options = {}, std::int32_t baudRate = 57600);
  ~PhoneLine();

  // What the phone heard, in order: "RX <hex>" for each command line or frame it took in,
  // "NOISE <hex>" for bytes that made no command or frame (runs of noise joined into one
  // entry, as the phone may see them in several pieces). Waits first until `last` (hex) is in
  // the trace, so that everything the program wrote before it has been heard.
  std::vector<std::string> HeardUpTo(const std::string& last) const;
  // The hex of every reply the phone sent, in order.
  std::vector<std::string> Sent() const;

  // The line speed of the device as the program set it (read on a descriptor of our own).
  unsigned TtySpeed() const;

 private:
  int observer_ = -1;
};

}  // namespace protocol_testing
