#include "bfb/setup_line_settings.h"

#include "core/front_end.h"
#include "platform/profile_file.h"
#include "serial/tcomm_port.h"

std::int32_t SetupPageDataBits(FrontEnd& ui) {
  // The same integer rule as every number the program reads from text.
  return platform::ParseProfileInteger(ui.DataBitsText()).value_or(8);
}

bool ApplySetupPageLineSettings(TCommPort& port, FrontEnd& ui, std::int32_t baudRate) {
  const std::int32_t dataBits = SetupPageDataBits(ui);
  const std::string stopBits = ui.StopBitsText();
  const std::string parity = ui.ParityText();
  return port.ApplyLineSettings(baudRate, dataBits, stopBits, parity);
}
