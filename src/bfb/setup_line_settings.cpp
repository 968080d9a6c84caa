/*
 * Combines the caller's baud rate with the other line settings read from the setup page on each
 * call; nothing is cached.
 */
#include "bfb/setup_line_settings.h"

#include "front_end/setup_page.h"
#include "platform/profile_file.h"
#include "serial/tcomm_port.h"

std::int32_t SetupPageNumber(const std::string& text, std::int32_t fallback) {
  // The fallback replaces only text that fails to parse; any number that parses is passed on
  // unchecked.
  return platform::ParseProfileInteger(text).value_or(fallback);
}

std::int32_t SetupPageDataBits(const SetupPage& setup) {
  return SetupPageNumber(setup.DataBitsText(), 8);
}

bool ApplySetupPageLineSettings(TCommPort& port, const SetupPage& setup, std::int32_t baudRate) {
  const std::int32_t dataBits = SetupPageDataBits(setup);
  const std::string stopBits = setup.StopBitsText();
  const std::string parity = setup.ParityText();
  return port.ApplyLineSettings(baudRate, dataBits, stopBits, parity);
}
