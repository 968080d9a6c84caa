/*
 * Turns the setup page's texts into line settings at each call and hands them to the port. A speed
 * change and the return to the page's own speed both go through ApplySetupPageLineSettings and
 * differ only in the baud rate. Numbers that do not parse are replaced by fallbacks; stop bits and
 * parity are passed on as text.
 */
#include "bfb/setup_line_settings.h"

#include "front_end/setup_page.h"
#include "platform/profile_file.h"
#include "serial/tcomm_port.h"

namespace {

// The restored speed when the setup page's baud rate text is no number.
constexpr std::int32_t kFallbackBaudRate = 19200;

}  // namespace

std::int32_t SetupPageNumber(const std::string& text, std::int32_t fallback) {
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

bool RestoreSetupPageSpeed(TCommPort& port, const SetupPage& setup) {
  return ApplySetupPageLineSettings(port, setup,
                                    SetupPageNumber(setup.BaudRateText(), kFallbackBaudRate));
}
