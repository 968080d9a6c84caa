#include <cstdio>
#include <string>

#include "bfb/stranded_phone.h"
#include "cli/cli_front_end.h"
#include "cli/commands.h"
#include "cli/port_setup.h"
#include "screenshot/capture_session.h"
#include "serial/tat_command.h"

int RunReset(const CliRequest& request, const CliContext&) {
  CliFrontEnd ui(stderr, nullptr, false, request.quiet);
  CaptureSession session(CaptureRequestFor(request), ui, ui);
  if (const int status = OpenSession(session, ui, "reset failed: ")) return status;
  TATCommand& port = session.Port();

  const StrandedPhone found = session.ReturnStrandedPhone();
  if (found) {
    ui.Log(kStrandedPhoneLine);
    std::printf("found: the phone in BFB mode at %d baud\n", found.baudRate);
    if (!found.returned) {
      port.ClosePort();
      std::printf("the phone still answers in BFB mode after the leave frame\n");
      return kExitFailed;
    }
  } else {
    std::printf("found: %s\n", StrandedPhoneReport(found).c_str());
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
