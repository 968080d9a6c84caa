#include "cli/port_setup.h"

#include <string>

#include "serial/tcomm_port.h"

void ConfigurePort(TCommPort& port, const CliRequest& request) {
  // The rate was checked against the setup page's list when the command line was read.
  port.SetPortSettings(request.port, std::stoi(request.baudRate), kDataBits, kStopBitsText,
                       kParityText, kStartupTimeouts);
}
