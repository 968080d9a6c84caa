#include <cstdio>
#include <string>

#include "cli/cli_front_end.h"
#include "cli/commands.h"
#include "cli/json_text.h"
#include "cli/port_setup.h"
#include "screenshot/capture_session.h"
#include "serial/latin1_text.h"
#include "serial/phone_info.h"
#include "serial/tat_command.h"

int RunInfo(const CliRequest& request, const CliContext&) {
  CliFrontEnd ui(stderr, nullptr, false, request.quiet);
  CaptureSession session(CaptureRequestFor(request), ui, ui);
  if (const int status = OpenSession(session, ui, "")) return status;

  // Before the queries spend their probes on a phone a killed run left in BFB mode.
  session.ReturnStrandedPhoneToAtMode();
  RereadPhoneInfo(session.Port(), ui);
  session.Port().ClosePort();
  const bool answered = ui.ModelCaption() != "error" && ui.VersionCaption() != "error";
  // The phone's texts are Latin-1; the terminal, a pipe or a file expect UTF-8.
  const std::string model = Latin1ToUtf8(ui.ModelCaption());
  const std::string version = Latin1ToUtf8(ui.VersionCaption());
  if (request.json) {
    // A query that failed is null, so that no model is ever called "error".
    JsonObject info;
    info.Add("port", request.port);
    if (model == "error")
      info.AddNull("model");
    else
      info.Add("model", model);
    if (version == "error")
      info.AddNull("version");
    else
      info.Add("version", version);
    std::printf("%s\n", info.Text().c_str());
  } else {
    std::printf("Typ: %s\nSW Version: %s\n", model.c_str(), version.c_str());
  }
  if (!answered) ui.Warn("tarnvik-cli: the phone did not answer both queries");
  return answered ? kExitOk : kExitFailed;
}
