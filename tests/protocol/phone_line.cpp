/*
 * Runs the program's port against a virtual phone and turns the phone's trace into short strings
 * for tests to compare. The constructor starts the phone, opens a second descriptor on its device,
 * then gives the port its settings; the destructor undoes this in reverse order. HeardUpTo and
 * Sent read the same trace, one for what reached the phone, the other for its replies.
 */
#include "phone_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <sstream>

namespace protocol_testing {

namespace {

struct TraceEntry {
  std::string kind;
  std::string hex;
};

// A line with fewer fields leaves the later ones empty, so hex is "" when no bytes follow the baud
// rate.
TraceEntry Parse(const std::string& line) {
  // "<seconds> <RX|TX|NOISE> <baud> <hex>"
  std::istringstream in(line);
  std::string seconds, baud;
  TraceEntry entry;
  in >> seconds >> entry.kind >> baud >> entry.hex;
  return entry;
}

// The termios constants are codes that need not equal the rate. A speed not listed gives 0, as a
// failed read does in TtySpeed.
unsigned SpeedValue(speed_t speed) {
  switch (speed) {
    case B1200:
      return 1200;
    case B2400:
      return 2400;
    case B4800:
      return 4800;
    case B9600:
      return 9600;
    case B19200:
      return 19200;
    case B38400:
      return 38400;
    case B57600:
      return 57600;
    case B115200:
      return 115200;
    case B230400:
      return 230400;
    default:
      return 0;
  }
}

}  // namespace

std::string Hex(const std::string& text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  // Unsigned, so that bytes from 0x80 up do not give a negative index.
  for (const unsigned char c : text) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

PhoneLine::PhoneLine(phone::PhoneOptions options, std::int32_t baudRate)
    : phone(std::move(options)) {
  std::string error;
  started_ = phone.Start(&error);
  if (!started_) {
    ADD_FAILURE() << "the virtual phone did not start: " << error;
    return;
  }
  // Opened before the port takes the device for itself; it never reads, so it takes nothing
  // from the program.
  observer_ = open(phone.DevicePath().c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (observer_ < 0) ADD_FAILURE() << "cannot open " << phone.DevicePath();
  port.SetPortSettings(phone.DevicePath(), baudRate, 8, "1", "none", 0, 0, 100, 0, 0);
}

PhoneLine::~PhoneLine() {
  port.ClosePort();
  if (observer_ >= 0) close(observer_);
  phone.Stop();
}

std::vector<std::string> PhoneLine::HeardUpTo(const std::string& last) const {
  // A time-out records a failure but does not stop here: the list is still built from whatever the
  // trace holds.
  EXPECT_TRUE(phone.WaitForTrace(last, std::chrono::seconds(5)))
      << "the phone never heard " << last;
  std::vector<std::string> heard;
  for (const std::string& line : phone.TraceLines()) {
    const TraceEntry entry = Parse(line);
    if (entry.kind == "RX") {
      heard.push_back("RX " + entry.hex);
    } else if (entry.kind == "NOISE") {
      // A TX line between two pieces of noise adds nothing to heard, so it does not split the run;
      // an RX line does.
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
    const TraceEntry entry = Parse(line);
    if (entry.kind == "TX") sent.push_back(entry.hex);
  }
  return sent;
}

unsigned PhoneLine::TtySpeed() const {
  termios settings{};
  if (observer_ < 0 || tcgetattr(observer_, &settings) != 0) {
    ADD_FAILURE() << "cannot read the line settings of " << phone.DevicePath();
    return 0;
  }
  return SpeedValue(cfgetospeed(&settings));
}

}  // namespace protocol_testing
