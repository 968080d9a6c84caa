#include <cstdio>
#include <string>

#include "bfb/stranded_phone.h"
#include "cli/cli_front_end.h"
#include "cli/commands.h"
#include "cli/json_text.h"
#include "cli/port_setup.h"
#include "serial/latin1_text.h"
#include "serial/phone_info.h"
#include "serial/tat_command.h"

int RunInfo(const CliRequest& request, const CliContext&) {
  TATCommand port;
  SetupValues setup;
  setup.baudRateText = request.baudRate;
  CliFrontEnd ui(port, setup, stderr, nullptr, false, request.quiet);
  port.SetFrontEnd(&ui);
  std::unique_ptr<platform::WireTrace> trace;
  if (const int status = ConfigureTraceAndOpen(port, ui, request, "", trace)) return status;

  // A phone that does not answer in AT mode may have been left in BFB mode by a run that was
  // killed: looked for once, before the queries spend their probes on it.
  if (!port.ProbeATAndTrust() && ReturnStrandedPhone(port, ui.Roles().setup))
    ui.Log("the phone was still in BFB mode; returning it to AT mode");
  RereadPhoneInfo(port, ui);
  port.ClosePort();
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
