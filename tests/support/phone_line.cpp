/*
 * Turns the phone's trace into lists a test can compare, and reads the line speed through a second
 * descriptor on the same device. The lists come from the trace alone, so asking for them does not
 * disturb the exchange.
 */
#include "phone_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <utility>

#include "platform/termios2_speed.h"
#include "trace_entry.h"

namespace protocol_testing {

using testing_support::ParseTraceLine;
using testing_support::TraceEntry;

PhoneLine::PhoneLine(phone::PhoneOptions options, std::int32_t baudRate)
    : PortOnPhone(std::move(options), baudRate) {
  if (!Started()) return;
  // Opened before the port takes the device for itself (its first write opens it); it never
  // reads, so it takes nothing from the program.
  observer_ = open(phone.DevicePath().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (observer_ < 0) ADD_FAILURE() << "cannot open " << phone.DevicePath();
}

PhoneLine::~PhoneLine() {
  if (observer_ >= 0) close(observer_);
}

// When `last` does not come within five seconds the test is marked as failed, but what was heard
// is still returned.
std::vector<std::string> PhoneLine::HeardUpTo(const std::string& last) const {
  EXPECT_TRUE(phone.WaitForTrace(last, std::chrono::seconds(5)))
      << "the phone never heard " << last;
  std::vector<std::string> heard;
  for (const std::string& line : phone.TraceLines()) {
    const TraceEntry entry = ParseTraceLine(line);
    if (entry.kind == "RX") {
      heard.push_back("RX " + entry.hex);
    } else if (entry.kind == "NOISE") {
      // Noise 41 then 42 becomes "NOISE 4142"; an RX entry between them keeps them apart, while
      // entries of other kinds do not.
      if (!heard.empty() && heard.back().starts_with("NOISE ")) {
        heard.back() += entry.hex;
      } else {
        heard.push_back("NOISE " + entry.hex);
      }
    }
  }
  return heard;
}

std::vector<std::string> PhoneLine::Sent() const {
  std::vector<std::string> sent;
  for (const std::string& line : phone.TraceLines()) {
    const TraceEntry entry = ParseTraceLine(line);
    if (entry.kind == "TX") sent.push_back(entry.hex);
  }
  return sent;
}

unsigned PhoneLine::TtySpeed() const {
  platform::TtySettings settings;
  int errnoValue = 0;
  // Line settings belong to the device, not to a descriptor, so ours shows what the program set. A
  // failure is recorded and gives 0.
  if (observer_ < 0 || !platform::ReadTtySettings(observer_, settings, errnoValue)) {
    ADD_FAILURE() << "cannot read the line settings of " << phone.DevicePath() << ": "
                  << std::strerror(errnoValue);
    return 0;
  }
  return settings.outputSpeed;
}

}  // namespace protocol_testing
