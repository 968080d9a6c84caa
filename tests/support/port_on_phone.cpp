/*
 * Brings up a virtual phone and points the port at it; the phone has to start first because the
 * port settings take its device path.
 */
#include "port_on_phone.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace testing_support {

PortOnPhone::PortOnPhone(phone::PhoneOptions options, std::int32_t baudRate, StartTimeouts timeouts)
    : phone(std::move(options)) {
  std::string error;
  started_ = phone.Start(&error);
  // ADD_FAILURE does not end the test, so the object exists after a failed start too and a test
  // has to ask Started().
  if (!started_) {
    ADD_FAILURE() << "the virtual phone did not start: " << error;
    return;
  }
  if (timeouts == StartTimeouts::kExchange)
    port.SetPortSettings(phone.DevicePath(), baudRate, 8, "1", "none", kExchangeTimeouts);
  else
    port.SetPortSettings(phone.DevicePath(), baudRate, 8, "1", "none", kStartupTimeouts);
}

PortOnPhone::~PortOnPhone() {
  port.ClosePort();
  phone.Stop();
}

}  // namespace testing_support
