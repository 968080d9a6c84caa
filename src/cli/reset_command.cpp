#include <cstdio>
#include <string>

#include "bfb/stranded_phone.h"
#include "cli/cli_front_end.h"
#include "cli/commands.h"
#include "cli/port_setup.h"
#include "serial/tat_command.h"

int RunReset(const CliRequest& request, const CliContext&) {
  TATCommand port;
  SetupValues setup;
  setup.baudRateText = request.baudRate;
  CliFrontEnd ui(port, setup, stderr, nullptr, false, request.quiet);
  port.SetFrontEnd(&ui);
  std::unique_ptr<platform::WireTrace> trace;
  if (const int status = ConfigureTraceAndOpen(port, ui, request, "reset failed: ", trace))
    return status;

  const StrandedPhone found = ReturnStrandedPhone(port, ui.Roles().setup);
  if (found) {
    ui.Log("the phone was still in BFB mode; returning it to AT mode");
    std::printf("found: the phone in BFB mode at %d baud\n", found.baudRate);
    if (!found.returned) {
      port.ClosePort();
      std::printf("the phone still answers in BFB mode after the leave frame\n");
      return kExitFailed;
    }
  } else {
    std::printf("found: no phone in BFB mode at 115200, 57600 or 19200 baud\n");
  }
  const bool inAtMode = port.ProbeAT();
  port.ClosePort();
  if (inAtMode) {
    std::printf("the phone answers in AT mode at %s baud\n", request.baudRate.c_str());
    return kExitOk;
  }
  std::printf("no phone answers in AT mode at %s baud\n", request.baudRate.c_str());
  return kExitFailed;
}
