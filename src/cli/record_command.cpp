#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "cli/cli_front_end.h"
#include "cli/commands.h"
#include "cli/doctor_hint.h"
#include "cli/interrupt_signal.h"
#include "cli/port_setup.h"
#include "recording/live_recording.h"
#include "recording/recording_file.h"
#include "screenshot/capture_session.h"
#include "screenshot/picture.h"
#include "serial/tat_command.h"

int RunRecord(const CliRequest& request, const CliContext& context) {
  // No progress bar: it would start again with every frame.
  CliFrontEnd ui(stderr, context.interrupt, false, request.quiet);
  CaptureSession session(CaptureRequestFor(request, context.settings), ui, ui);
  // The port is opened (and the trace started) before the sink makes its file, so that a
  // trace that cannot be written leaves no empty recording behind.
  if (const int status = OpenSession(session, ui, "recording failed: ")) return status;

  std::string error;
  const bool toStandardOutput = request.output == kStandardOutput;
  const std::string outputName = toStandardOutput ? "standard output" : request.output;
  std::unique_ptr<RecordingSink> sink =
      toStandardOutput
          ? OpenRecordingStream(request.streamFormat, stdout, outputName, request.scale, &error)
          : OpenRecordingSink(request.output, request.scale, &error);
  if (!sink) {
    session.Port().ClosePort();
    ui.Warn("tarnvik-cli: " + error);
    return kExitUsage;
  }
  if (const int status = ui.EndIfInterruptedBeforeSending()) {
    session.Port().ClosePort();
    return status;
  }

  Picture picture;
  ChooseDepthByColorsOption(session, ui, request.colorDepth);
  LiveRecording recording(std::move(sink));
  std::string sinkError;
  const auto onFrame = [&](const LiveFrame& frame) {
    const SinkResult added = recording.Add(frame);
    if (!added.warning.empty()) ui.Warn("tarnvik-cli: warning: " + added.warning);
    if (!added.Ok()) {
      sinkError = added.error;
      return false;
    }
    if (recording.ReaderGone()) return false;
    if (!frame.complete) return true;
    if (request.frames > 0) return frame.completeFrames < request.frames;
    return recording.LastMs() < static_cast<std::int64_t>(request.durationSeconds * 1000.0);
  };
  const LiveResult result = session.Live(picture, onFrame);

  // Whatever ended the loop, the frames taken so far make a whole file.
  std::string finishError = sinkError;
  if (sinkError.empty() && recording.Frames() > 0) {
    const SinkResult finished = recording.Finish();
    if (!finished.warning.empty()) ui.Warn("tarnvik-cli: warning: " + finished.warning);
    finishError = finished.error;
  }
  const std::size_t frames = finishError.empty() ? recording.Frames() : 0;
  // The live view ended before the recording was done with it: the phone or the line failed.
  const bool endedEarly = result.end == LiveEnd::kLineLost || result.end == LiveEnd::kFailed;
  if (frames > 0 && !endedEarly && !recording.ReaderGone())
    ui.Say("Recording saved: " + outputName + " (" + recording.Summary() + ")");

  if (ui.Interrupted()) {
    ui.Warn(
        InterruptedLine(ui.InterruptingSignal(), std::to_string(frames) + " frame(s) recorded"));
    return ExitStatusForSignal(ui.InterruptingSignal());
  }
  if (!finishError.empty()) {
    ui.Warn("tarnvik-cli: recording failed: " + finishError);
    return kExitFailed;
  }
  if (recording.ReaderGone()) {
    // As `head` or a prober reading the stream asked: nothing failed.
    ui.Say("Recording ended: the reader of " + outputName + " closed it (" + recording.Summary() +
           ")");
    return kExitOk;
  }
  if (endedEarly || frames == 0) {
    const std::string reason =
        session.FailureText().empty()
            ? "the recording ended early"
            : session.FailureText() +
                  (result.end == LiveEnd::kFailed ? DoctorHint(result.capture, request.port) : "");
    ui.Warn("tarnvik-cli: " + (frames > 0 ? recording.StoppedEarlyText(reason, outputName)
                                          : "recording failed: " + reason));
    return kExitFailed;
  }
  return kExitOk;
}
