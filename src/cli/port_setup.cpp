#include "cli/port_setup.h"

#include <string>

#include "cli/cli_front_end.h"
#include "cli/commands.h"
#include "front_end/messages.h"
#include "serial/tcomm_port.h"

namespace {

// Takes the port's boxes while the first open is tried: the caller words the failure.
class SilentMessages : public Messages {
 public:
  void ShowMessage(const std::string&) override {}
  void ShowInformation(const std::string&) override {}
  void ShowError(const std::string&) override {}
  void ShowPortError(const std::string&, const std::string&) override {}
};

}  // namespace

void ConfigurePort(TCommPort& port, const CliRequest& request) {
  // The rate was checked against the setup page's list when the command line was read.
  port.SetPortSettings(request.port, std::stoi(request.baudRate), kDataBits, kStopBitsText,
                       kParityText, kStartupTimeouts);
}

bool OpenPortFirst(TCommPort& port, std::string* reason) {
  SilentMessages silent;
  Messages* const ui = port.Ui();
  port.SetFrontEnd(&silent);
  const bool opened = port.OpenPort();
  port.SetFrontEnd(ui);
  if (opened) return true;
  const PortError failure = port.LastError();
  port.ClosePort();
  port.ClearLastError();
  if (failure.operation == PortError::Operation::kOpen && failure.error) {
    *reason = "cannot open the port " + port.PortName() + ": " + platform::Describe(failure.error);
  } else {
    const std::string text = PortErrorText(failure, port.PortName());
    *reason = "cannot set up the port " + port.PortName() + (text.empty() ? "" : ": " + text);
  }
  return false;
}

std::unique_ptr<platform::WireTrace> StartWireTrace(TCommPort& port, const CliRequest& request,
                                                    std::string* error) {
  if (request.traceFile.empty()) return nullptr;
  auto trace = platform::WireTrace::Open(request.traceFile, error);
  port.SetWireTrace(trace.get());
  return trace;
}

int ConfigureTraceAndOpen(TCommPort& port, CliFrontEnd& ui, const CliRequest& request,
                          const std::string& failure, std::unique_ptr<platform::WireTrace>& trace) {
  ConfigurePort(port, request);
  std::string error;
  trace = StartWireTrace(port, request, &error);
  if (!error.empty()) {
    ui.Warn("tarnvik-cli: " + error);
    return kExitUsage;
  }
  if (!OpenPortFirst(port, &error)) {
    ui.Warn("tarnvik-cli: " + failure + error);
    return kExitFailed;
  }
  return 0;
}
