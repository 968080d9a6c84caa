#include "cli/port_setup.h"

#include <string>

#include "serial/tcomm_port.h"

void ConfigurePort(TCommPort& port, const CliRequest& request) {
  // The rate was checked against the setup page's list when the command line was read.
  port.SetPortSettings(request.port, std::stoi(request.baudRate), kDataBits, kStopBitsText,
                       kParityText, kStartupTimeouts);
}

std::unique_ptr<platform::WireTrace> StartWireTrace(TCommPort& port, const CliRequest& request,
                                                    std::string* error) {
  if (request.traceFile.empty()) return nullptr;
  auto trace = platform::WireTrace::Open(request.traceFile, error);
  port.SetWireTrace(trace.get());
  return trace;
}
