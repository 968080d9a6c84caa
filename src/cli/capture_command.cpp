#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "bfb/pause.h"
#include "cli/cli_front_end.h"
#include "cli/commands.h"
#include "cli/doctor_hint.h"
#include "cli/interrupt_signal.h"
#include "cli/output_name.h"
#include "cli/picture_output.h"
#include "cli/port_setup.h"
#include "screenshot/capture_session.h"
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
  CliFrontEnd ui(stderr, context.interrupt, isatty(STDERR_FILENO) == 1, request.quiet);
  CaptureSession session(CaptureRequestFor(request, context.settings), ui, ui);

  const bool toStandardOutput = request.output == kStandardOutput;
  std::string error;
  // Checked when the command line was read.
  const std::optional<OutputName> names = OutputName::Parse(request.output, request.repeat, &error);
  if (!toStandardOutput && !names) {
    ui.Warn("tarnvik-cli: " + error);
    return kExitUsage;
  }
  if (const int status = OpenSession(session, ui, "capture failed: ")) return status;
  if (const KeyPressResult keys = session.PressKeys(request.keys, request.keyTiming);
      keys.outcome != KeyPressResult::Outcome::kPressed) {
    ui.Warn("tarnvik-cli: capture failed: " + keys.failure);
    return kExitFailed;
  }

  Picture picture;
  ChooseDepthByColorsOption(session, ui, request.colorDepth);
  int written = 0;
  std::string stopReason;  // a picture that could not be written
  const auto afterDownload = [&](int index, const DownloadResult&) {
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
  const CaptureResult result = session.Capture(picture, afterDownload);

  if (ui.Interrupted()) {
    ui.Warn(
        InterruptedLine(ui.InterruptingSignal(), std::to_string(written) + " picture(s) written"));
    return ExitStatusForSignal(ui.InterruptingSignal());
  }
  if (result.outcome != CaptureOutcome::kComplete || written < request.repeat) {
    const std::string reason =
        !stopReason.empty() ? stopReason : session.FailureText() + DoctorHint(result, request.port);
    ui.Warn("tarnvik-cli: capture failed: " + reason);
    return kExitFailed;
  }
  return kExitOk;
}
