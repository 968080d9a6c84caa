#include <cstdio>
#include <string>

#include "cli/cli_front_end.h"
#include "cli/commands.h"
#include "cli/port_setup.h"
#include "serial/tat_command.h"

int RunKeys(const CliRequest& request, const CliContext&) {
  TATCommand port;
  SetupValues setup;
  setup.baudRateText = request.baudRate;
  CliFrontEnd ui(port, setup, stderr, nullptr, false, request.quiet);
  port.SetFrontEnd(&ui);
  std::unique_ptr<platform::WireTrace> trace;
  if (const int status = ConfigureTraceAndOpen(port, ui, request, "keys failed: ", trace))
    return status;

  const KeyPressResult result = port.PressKeys(request.keys, request.keyTiming);
  port.ClosePort();
  if (result.outcome != KeyPressResult::Outcome::kPressed) {
    ui.Warn("tarnvik-cli: " + result.failure);
    return result.outcome == KeyPressResult::Outcome::kBadKeys ||
                   result.outcome == KeyPressResult::Outcome::kBadTiming
               ? kExitUsage
               : kExitFailed;
  }
  ui.Say("keys pressed: " + request.keys);
  return kExitOk;
}
