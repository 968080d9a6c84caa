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
#include "cli/picture_output.h"
#include "cli/port_setup.h"
#include "diagnosis/diagnosis.h"
#include "diagnosis/diagnosis_report.h"
#include "recording/part_file.h"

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

// The report of the run into `path`, said on standard error; false when it cannot be written.
bool WriteReport(const Diagnosis& diagnosis, const DiagnosisResult& result,
                 const std::string& path) {
  const std::string text = DiagnosisReportText(
      ContentsOf(diagnosis, result, std::string("tarnvik-cli ") + TARNVIK_VERSION),
      ThisUsersPrivacy());
  std::string error;
  if (!WriteWholeFile(path, text.data(), text.size(), &error)) {
    std::fprintf(stderr, "tarnvik-cli: the report was not written: %s\n", error.c_str());
    return false;
  }
  std::fprintf(stderr, "report written to %s (%zu bytes): read it before you send it\n",
               path.c_str(), text.size());
  return true;
}

}  // namespace

int RunDoctor(const CliRequest& request, const CliContext& context) {
  CliFrontEnd ui(stderr, context.interrupt, false, true);
  Diagnosis diagnosis(CaptureRequestFor(request, context.settings), ui, ui, &context.portRegistry);
  diagnosis.SetTrySpeeds(request.trySpeeds);
  diagnosis.SetKeepTrace(!request.reportFile.empty());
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
  if (!request.reportFile.empty() && !WriteReport(diagnosis, result, request.reportFile))
    return kExitFailed;
  return result.ready ? kExitOk : kExitFailed;
}

void ReadDoctorOptions(const GivenOptions& given, CliRequest& request) {
  request.reportFile = given.Value(OptionId::kReport);
  request.trySpeeds = given.IsSet(OptionId::kSpeeds) || !request.reportFile.empty();
  if (given.IsSet(OptionId::kReport) && request.reportFile.empty())
    return Refuse(request, "--report needs a file name");
  // Found before the phone is touched, not after the whole diagnosis.
  if (!request.reportFile.empty())
    if (const std::string problem = OutputFileProblem(request.reportFile, "--report");
        !problem.empty())
      Refuse(request, problem);
}
