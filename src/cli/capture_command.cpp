#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "bfb/pause.h"
#include "cli/capture_reason.h"
#include "cli/cli_front_end.h"
#include "cli/color_depth_choice.h"
#include "cli/commands.h"
#include "cli/doctor_hint.h"
#include "cli/interrupt_signal.h"
#include "cli/output_name.h"
#include "cli/picture_output.h"
#include "cli/port_setup.h"
#include "screenshot/capture_workflow.h"
#include "screenshot/picture.h"
#include "serial/tat_command.h"

namespace {

std::string SecondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

}  // namespace

int RunCapture(const CliRequest& request, const CliContext& context) {
  const platform::SettingsLocation& settings = context.settings;
  const InterruptSignal* interrupt = context.interrupt;
  TATCommand port;
  SetupValues setup;
  setup.baudRateText = request.baudRate;
  setup.autoBaudRate = request.autoBaudRate;
  setup.useClearDisplay = request.clearDisplay;
  setup.colorDepthIndex = request.colorDepth ? request.colorDepth->entry : 0;
  setup.settingsFilePath = settings.file;
  setup.settingsDefaultsPath = settings.defaults;
  CliFrontEnd ui(port, setup, stderr, interrupt, isatty(STDERR_FILENO) == 1, request.quiet);
  port.SetFrontEnd(&ui);
  ConfigurePort(port, request);
  std::string traceError;
  const auto trace = StartWireTrace(port, request, &traceError);
  // A trace file that blocks its opening (a pipe nobody reads) lets a signal in here.
  if (const int status = ui.EndIfInterruptedBeforeSending()) return status;
  if (!traceError.empty()) {
    ui.Warn("tarnvik-cli: " + traceError);
    return kExitUsage;
  }

  const bool toStandardOutput = request.output == kStandardOutput;
  std::string error;
  // Checked when the command line was read.
  const std::optional<OutputName> names = OutputName::Parse(request.output, request.repeat, &error);
  if (!toStandardOutput && !names) {
    ui.Warn("tarnvik-cli: " + error);
    return kExitUsage;
  }
  if (!OpenPortFirst(port, &error)) {
    ui.Warn("tarnvik-cli: capture failed: " + error);
    return kExitFailed;
  }
  if (const int status = ui.EndIfInterruptedBeforeSending()) {
    port.ClosePort();
    return status;
  }
  if (const KeyPressResult keys = port.PressKeys(request.keys, request.keyTiming);
      keys.outcome != KeyPressResult::Outcome::kPressed) {
    ui.Warn("tarnvik-cli: capture failed: " + keys.failure);
    return kExitFailed;
  }

  Picture picture;
  // Retries, the end of a silent line, progress by bytes, and a phone left in BFB mode by an
  // earlier run brought back: the command line's policy.
  CaptureWorkflow workflow(port, ui.Roles(), picture, kCommandLinePolicy);
  int written = 0;
  std::string stopReason;
  workflow.SetColorDepthChooser([&](const DisplayType& display) {
    const ColorDepthChoice choice = ChooseColorDepth(request.colorDepth, display);
    if (!choice.warning.empty()) ui.Warn("tarnvik-cli: warning: " + choice.warning);
    if (!choice.depth) stopReason = choice.problem;
    return choice.depth;
  });
  const auto afterDownload = [&](int index, const DownloadResult& result) {
    if (!result.Complete()) {
      stopReason = IncompleteDownloadReason(result);
      return false;
    }
    const int number = index + 1;
    const std::string of = request.repeat > 1 ? " (picture " + std::to_string(number) + " of " +
                                                    std::to_string(request.repeat) + ")"
                                              : std::string();
    if (toStandardOutput) {
      if (!WritePictureToStandardOutput(picture, request.format, request.scale, &stopReason))
        return false;
      ui.Say("Picture written to standard output" + of);
    } else {
      const std::string file = names->For(number);
      if (!WritePictureFile(picture, file, request.format, request.scale, &stopReason))
        return false;
      ui.Say("Picture saved: " + file + of);
    }
    ++written;
    if (number >= request.repeat) return false;
    if (request.intervalSeconds > 0)
      ui.Say("waiting " + SecondsText(request.intervalSeconds) + " s before picture " +
             std::to_string(number + 1) + " of " + std::to_string(request.repeat));
    // A cancel seen here (a signal) ends the downloads; the workflow then leaves BFB mode.
    PauseUnlessCancelled(ui, static_cast<std::uint32_t>(request.intervalSeconds * 1000.0));
    return true;
  };
  const CaptureResult result = workflow.Run(afterDownload);
  port.ClosePort();

  if (ui.Interrupted()) {
    ui.Warn(
        InterruptedLine(ui.InterruptingSignal(), std::to_string(written) + " picture(s) written"));
    return ExitStatusForSignal(ui.InterruptingSignal());
  }
  if (result.outcome != CaptureOutcome::kComplete || written < request.repeat) {
    ui.Warn(
        "tarnvik-cli: capture failed: " + CaptureFailureReason(stopReason, result, request.port) +
        (stopReason.empty() ? DoctorHint(result, request.port) : ""));
    return kExitFailed;
  }
  return kExitOk;
}
