#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "cli/cli_front_end.h"
#include "cli/color_depth_choice.h"
#include "cli/commands.h"
#include "cli/interrupt_signal.h"
#include "cli/port_setup.h"
#include "recording/recording_file.h"
#include "screenshot/live_loop.h"
#include "screenshot/picture.h"
#include "serial/tat_command.h"

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t Milliseconds(Clock::duration d) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

// Why the live loop ended short of the frames or the time asked for.
std::string FailureReason(const LiveResult& live, const std::string& portName) {
  const std::string portText = PortErrorText(live.capture.portError, portName);
  switch (live.end) {
    case LiveEnd::kLineLost:
      if (live.capture.downloadEnd == DownloadResult::End::kSilent || portText.empty())
        return "the phone stopped answering";
      return portText;
    case LiveEnd::kFailed:
      if (live.capture.step == CaptureStep::kMemoryClosed)
        return "Open BFB Patch not installed. Please install this patch to continue.";
      if (!portText.empty()) return portText;
      if (live.capture.step == CaptureStep::kColorDepth) return "No color depth selected.";
      return "Error getting mobile in BFB mode. Check Baudrate.";
    case LiveEnd::kStopped:
    case LiveEnd::kCancelled:
      break;
  }
  return "the recording ended early";
}

}  // namespace

int RunRecord(const CliRequest& request, const platform::SettingsLocation& settings) {
  const InterruptSignal interrupt;
  TATCommand port;
  SetupValues setup;
  setup.baudRateText = request.baudRate;
  setup.autoBaudRate = request.autoBaudRate;
  setup.useClearDisplay = request.clearDisplay;
  setup.colorDepthIndex = request.colorDepthIndex.value_or(0);
  setup.settingsFilePath = settings.file;
  setup.settingsDefaultsPath = settings.defaults;
  // No progress bar: it would start again with every frame.
  CliFrontEnd ui(port, setup, stderr, &interrupt, false, request.quiet);
  port.SetFrontEnd(&ui);
  ConfigurePort(port, request);
  std::string traceError;
  const auto trace = StartWireTrace(port, request, &traceError);
  if (!traceError.empty()) {
    ui.Say("tarnvik-cli: " + traceError);
    return kExitUsage;
  }

  std::string error;
  const std::unique_ptr<RecordingSink> sink =
      OpenRecordingSink(request.output, request.scale, &error);
  if (!sink) {
    ui.Warn("tarnvik-cli: " + error);
    return kExitUsage;
  }
  if (!OpenPortFirst(port, &error)) {
    ui.Warn("tarnvik-cli: recording failed: " + error);
    return kExitFailed;
  }

  Picture picture;
  // The command line's policy, as for capture: block retries, the end of a silent line, a phone
  // left in BFB mode brought back.
  LiveLoop live(port, ui.Roles(), picture, kCommandLinePolicy);
  std::string depthProblem;
  live.SetColorDepthChooser([&](const DisplayType& display) {
    const ColorDepthChoice choice = ChooseColorDepth(request.colorDepthIndex, display);
    if (!choice.warning.empty()) ui.Warn("tarnvik-cli: warning: " + choice.warning);
    if (choice.index < 0) depthProblem = choice.problem;
    return choice.index;
  });
  std::optional<Clock::time_point> first;
  std::int64_t lastMs = 0;
  std::string sinkError;
  const auto onFrame = [&](const LiveFrame& frame) {
    if (!frame.complete) return true;  // not a frame the phone showed: left out
    if (!first) first = frame.time;
    lastMs = Milliseconds(frame.time - *first);
    const SinkResult added = sink->AddFrame(frame.picture, lastMs);
    if (!added.warning.empty()) ui.Warn("tarnvik-cli: warning: " + added.warning);
    if (!added.Ok()) {
      sinkError = added.error;
      return false;
    }
    if (request.frames > 0) return frame.completeFrames < request.frames;
    return lastMs < static_cast<std::int64_t>(request.durationSeconds * 1000.0);
  };
  const LiveResult result = live.Run(onFrame);
  port.ClosePort();

  // Whatever ended the loop, the frames taken so far make a whole file.
  std::string finishError = sinkError;
  if (sinkError.empty() && sink->Frames() > 0) {
    const SinkResult finished = sink->Finish(lastMs);
    if (!finished.warning.empty()) ui.Warn("tarnvik-cli: warning: " + finished.warning);
    finishError = finished.error;
  }
  const std::size_t frames = finishError.empty() ? sink->Frames() : 0;
  if (frames > 0) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", static_cast<double>(lastMs) / 1000.0);
    ui.Say("Recording saved: " + request.output + " (" + std::to_string(frames) + " frames in " +
           seconds + " s)");
  }

  if (ui.Interrupted()) {
    ui.Warn(
        InterruptedLine(ui.InterruptingSignal(), std::to_string(frames) + " frame(s) recorded"));
    return ExitStatusForSignal(ui.InterruptingSignal());
  }
  if (!finishError.empty()) {
    ui.Warn("tarnvik-cli: recording failed: " + finishError);
    return kExitFailed;
  }
  if (result.end != LiveEnd::kStopped || frames == 0) {
    ui.Warn("tarnvik-cli: recording failed: " +
            (depthProblem.empty() ? FailureReason(result, request.port) : depthProblem));
    return kExitFailed;
  }
  return kExitOk;
}
