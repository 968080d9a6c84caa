#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "bfb/pause.h"
#include "cli/cli_front_end.h"
#include "cli/commands.h"
#include "cli/interrupt_signal.h"
#include "cli/picture_output.h"
#include "cli/port_setup.h"
#include "screenshot/capture_workflow.h"
#include "screenshot/picture.h"
#include "serial/tat_command.h"

namespace {

// Why a capture failed, for the last line: what stopped the downloads here (an incomplete
// picture, a file that could not be written), else a device that went away, as the log says
// ("connection lost") with the port's words for it, else the port's failure at the step that ended
// the capture, else that step in the words of its log line or box.
std::string FailureReason(const std::string& stopReason, const CaptureResult& result,
                          const std::string& portName) {
  if (!stopReason.empty()) return stopReason;
  const std::string portText = PortErrorText(result.portError, portName);
  if (result.connectionLost)
    return portText.empty() ? "connection lost" : "connection lost (" + portText + ")";
  if (result.step == CaptureStep::kMemoryClosed)
    return "Open BFB Patch not installed. Please install this patch to continue.";
  if (!portText.empty()) return portText;
  if (result.step == CaptureStep::kEnterBfbMode)
    return "Error getting mobile in BFB mode. Check Baudrate.";
  if (result.step == CaptureStep::kColorDepth) return "No color depth selected.";
  return result.step == CaptureStep::kDownload ? "the download ended early"
                                               : "the capture ended early";
}

}  // namespace

int RunCapture(const CliRequest& request, const platform::SettingsLocation& settings) {
  const InterruptSignal interrupt;
  TATCommand port;
  SetupValues setup;
  setup.baudRateText = request.baudRate;
  setup.autoBaudRate = request.autoBaudRate;
  setup.useClearDisplay = request.clearDisplay;
  setup.colorDepthIndex = request.colorDepthIndex;
  setup.settingsFilePath = settings.file;
  setup.settingsDefaultsPath = settings.defaults;
  CliFrontEnd ui(port, setup, stderr, &interrupt, isatty(STDERR_FILENO) == 1);
  port.SetFrontEnd(&ui);
  ConfigurePort(port, request);

  Picture picture;
  CaptureWorkflow workflow(port, ui.Roles(), picture);
  int written = 0;
  std::string stopReason;
  const auto afterDownload = [&](int index, const DownloadResult& result) {
    if (!result.Complete()) {
      // A late reply also puts the later ones out of step; the missing replies say more.
      if (!result.usableAddress)
        stopReason = "the phone gave no display buffer address";
      else if (result.fullReplies == result.blocks && result.bytesAfterLastReply > 0)
        stopReason = "the replies came out of step with the requests (" +
                     std::to_string(result.bytesAfterLastReply) + " bytes too many)";
      else
        stopReason = "the picture is incomplete: " + std::to_string(result.fullReplies) + " of " +
                     std::to_string(result.blocks) + " replies arrived whole";
      return false;
    }
    const std::string file = NumberedFileName(request.output, index + 1);
    std::string error;
    if (!WritePictureFile(picture, file, request.scale, &error)) {
      stopReason = error;
      return false;
    }
    ++written;
    ui.Say("Picture saved: " + file);
    if (index + 1 >= request.repeat) return false;
    // A cancel seen here (Ctrl-C) ends the downloads; the workflow then leaves BFB mode.
    PauseUnlessCancelled(ui, static_cast<std::uint32_t>(request.intervalSeconds * 1000.0));
    return true;
  };
  const CaptureResult result = workflow.Run(afterDownload);
  port.ClosePort();

  if (ui.Interrupted()) {
    ui.Say("tarnvik-cli: interrupted; " + std::to_string(written) + " picture(s) written");
    return kExitInterrupted;
  }
  if (result.outcome != CaptureOutcome::kComplete || written < request.repeat) {
    ui.Say("tarnvik-cli: capture failed: " + FailureReason(stopReason, result, request.port));
    return kExitFailed;
  }
  return kExitOk;
}
