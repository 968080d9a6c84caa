#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "cli/cli_front_end.h"
#include "cli/color_depth_choice.h"
#include "cli/commands.h"
#include "cli/doctor_hint.h"
#include "cli/interrupt_signal.h"
#include "cli/port_setup.h"
#include "recording/live_recording.h"
#include "recording/recording_file.h"
#include "recording/video_sink.h"
#include "screenshot/capture_failure_text.h"
#include "screenshot/live_loop.h"
#include "screenshot/picture.h"
#include "serial/tat_command.h"

namespace {

// Why the live loop ended short of the frames or the time asked for.
std::string FailureReason(const LiveResult& live, const std::string& portName) {
  const std::string portText = PortErrorText(live.capture.portError, portName);
  switch (live.end) {
    case LiveEnd::kLineLost:
      if (live.capture.downloadEnd == DownloadResult::End::kSilent || portText.empty())
        return "the phone stopped answering";
      return portText;
    case LiveEnd::kFailed:
      if (std::string text = CaptureStepFailureText(live.capture, portText); !text.empty())
        return text;
      return "Error getting mobile in BFB mode. Check Baudrate.";
    case LiveEnd::kStopped:
    case LiveEnd::kCancelled:
      break;
  }
  return "the recording ended early";
}

}  // namespace

int RunRecord(const CliRequest& request, const CliContext& context) {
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
  // No progress bar: it would start again with every frame.
  CliFrontEnd ui(port, setup, stderr, interrupt, false, request.quiet);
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

  std::string error;
  QuietVideoLibraryNotes();
  const bool toStandardOutput = request.output == kStandardOutput;
  const std::string outputName = toStandardOutput ? "standard output" : request.output;
  std::unique_ptr<RecordingSink> sink =
      toStandardOutput
          ? OpenRecordingStream(request.streamFormat, stdout, outputName, request.scale, &error)
          : OpenRecordingSink(request.output, request.scale, &error);
  if (!sink) {
    ui.Warn("tarnvik-cli: " + error);
    return kExitUsage;
  }
  if (!OpenPortFirst(port, &error)) {
    ui.Warn("tarnvik-cli: recording failed: " + error);
    return kExitFailed;
  }
  if (const int status = ui.EndIfInterruptedBeforeSending()) {
    port.ClosePort();
    return status;
  }

  Picture picture;
  // The command line's policy, as for capture: block retries, the end of a silent line, a phone
  // left in BFB mode brought back.
  LiveLoop live(port, ui.Roles(), picture, kCommandLinePolicy);
  std::string depthProblem;
  live.SetColorDepthChooser([&](const DisplayType& display) {
    const ColorDepthChoice choice = ChooseColorDepth(request.colorDepth, display);
    if (!choice.warning.empty()) ui.Warn("tarnvik-cli: warning: " + choice.warning);
    if (!choice.depth) depthProblem = choice.problem;
    return choice.depth;
  });
  LiveRecording recording(std::move(sink));
  std::string sinkError;
  const auto onFrame = [&](const LiveFrame& frame) {
    const SinkResult added = recording.Add(frame);
    if (!added.warning.empty()) ui.Warn("tarnvik-cli: warning: " + added.warning);
    if (!added.Ok()) {
      sinkError = added.error;
      return false;
    }
    if (!frame.complete) return true;
    if (request.frames > 0) return frame.completeFrames < request.frames;
    return recording.LastMs() < static_cast<std::int64_t>(request.durationSeconds * 1000.0);
  };
  const LiveResult result = live.Run(onFrame);
  port.ClosePort();

  // Whatever ended the loop, the frames taken so far make a whole file.
  std::string finishError = sinkError;
  if (sinkError.empty() && recording.Frames() > 0) {
    const SinkResult finished = recording.Finish();
    if (!finished.warning.empty()) ui.Warn("tarnvik-cli: warning: " + finished.warning);
    finishError = finished.error;
  }
  const std::size_t frames = finishError.empty() ? recording.Frames() : 0;
  if (frames > 0) ui.Say("Recording saved: " + outputName + " (" + recording.Summary() + ")");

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
    ui.Warn(
        "tarnvik-cli: recording failed: " +
        (depthProblem.empty()
             ? FailureReason(result, request.port) +
                   (result.end == LiveEnd::kFailed ? DoctorHint(result.capture, request.port) : "")
             : depthProblem));
    return kExitFailed;
  }
  return kExitOk;
}
