// tarnvik-cli doctor: the core's diagnosis (diagnosis/diagnosis.h), one line a step on standard
// output as it is found, "<step>: ok ..." or "<step>: <problem>; <what to do>", then the result;
// with --json one object of the steps at the end instead. A signal ends the run with the phone
// in AT mode.

#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_front_end.h"
#include "cli/commands.h"
#include "cli/interrupt_signal.h"
#include "cli/json_text.h"
#include "cli/option_readers.h"
#include "cli/port_setup.h"
#include "diagnosis/diagnosis.h"

namespace {

void PrintLine(const DiagnosisStep& step, const std::string& device) {
  std::printf("%s\n", DiagnosisLine(step, device).c_str());
  std::fflush(stdout);
}

std::string Json(const std::string& device, bool ready, const std::vector<DiagnosisStep>& steps) {
  std::vector<std::string> objects;
  for (const DiagnosisStep& step : steps)
    objects.push_back(
        JsonObject().Add("step", step.name).Add("ok", step.ok).Add("text", step.text).Text());
  return JsonObject()
      .Add("port", device)
      .Add("ready", ready)
      .AddRaw("steps", JsonArray(objects))
      .Text();
}

}  // namespace

int RunDoctor(const CliRequest& request, const CliContext& context) {
  CliFrontEnd ui(stderr, context.interrupt, false, true);
  Diagnosis diagnosis(CaptureRequestFor(request, context.settings), ui, ui, &context.portRegistry);
  diagnosis.SetTrySpeeds(request.trySpeeds);
  const std::string& device = diagnosis.Device();
  const DiagnosisResult result = diagnosis.Run([&](const DiagnosisStep& step) {
    if (!request.json) PrintLine(step, device);
  });
  const bool interrupted = ui.Interrupted();
  if (request.json)
    std::printf("%s\n", Json(device, result.ready && !interrupted, result.steps).c_str());
  else if (interrupted)
    PrintLine({"stopped", false, "by a signal; the phone was left in AT mode"}, device);
  else
    PrintLine(ResultStep(result.ready), device);
  if (interrupted) return ExitStatusForSignal(ui.InterruptingSignal());
  return result.ready ? kExitOk : kExitFailed;
}

void ReadDoctorOptions(const GivenOptions& given, CliRequest& request) {
  request.trySpeeds = given.IsSet(OptionId::kSpeeds);
}
