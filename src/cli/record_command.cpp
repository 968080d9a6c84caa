#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_front_end.h"
#include "cli/commands.h"
#include "cli/doctor_hint.h"
#include "cli/interrupt_signal.h"
#include "cli/option_readers.h"
#include "cli/picture_output.h"
#include "cli/port_setup.h"
#include "recording/live_recording.h"
#include "recording/numbered_name.h"
#include "recording/png_sequence_sink.h"
#include "recording/recording_file.h"
#include "screenshot/capture_session.h"
#include "screenshot/picture.h"
#include "serial/tat_command.h"

namespace {

// "--format mkv or --format y4m": the stream formats as options.
std::string StreamFormatOptions() {
  std::vector<std::string> options;
  for (const RecordingFormatRow& row : RecordingFormats())
    if (row.openStream != nullptr) options.push_back(std::string("--format ") + row.name);
  std::string text;
  for (std::size_t i = 0; i < options.size(); ++i)
    text += (i == 0 ? "" : i + 1 == options.size() ? " or " : ", ") + options[i];
  return text;
}

}  // namespace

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

void ReadRecordOptions(const GivenOptions& given, CliRequest& request) {
  const auto fail = [&request](const std::string& text) { Refuse(request, text); };
  if (given.IsSet(OptionId::kFrames) &&
      !ParseWhole(given.Value(OptionId::kFrames), 1, 1000000, request.frames))
    fail("--frames takes a whole number from 1 to 1000000");
  if (given.IsSet(OptionId::kDuration)) {
    bool ok = false;
    request.durationSeconds = ParseNumber(given.Value(OptionId::kDuration), ok);
    if (!ok || !std::isfinite(request.durationSeconds) || request.durationSeconds <= 0 ||
        request.durationSeconds > 86400)
      fail("--duration takes a number of seconds above 0, up to 86400");
  }
  request.output = given.Value(OptionId::kOutput);
  const bool formatGiven = given.IsSet(OptionId::kFormat);
  std::string error;
  if (request.output.empty()) {
    fail("--output needs a file name");
  } else if (request.output == kStandardOutput) {
    // A stream has no name to take its format from.
    if (!formatGiven) fail("--output - takes " + StreamFormatOptions());
    request.streamFormat = given.Value(OptionId::kFormat);
    if (!IsStreamFormat(request.streamFormat))
      fail("--format " + request.streamFormat + ": " + StreamFormatAdvice(request.streamFormat));
    // A video stream would garble the terminal, as a picture would.
    if (given.StandardOutputIsTerminal())
      fail("standard output is a terminal; redirect it or name a file");
  } else if (formatGiven) {
    fail("--format is for --output -; a file's name gives its format");
  } else if (!RecordingFormatFor(request.output, &error)) {
    fail(error);
  } else if (const std::string problem = OutputFileProblem(request.output); !problem.empty()) {
    fail(problem);
  } else if (const auto numbered = NumberedName::Parse(request.output);
             numbered && !given.IsSet(OptionId::kForce)) {
    // frames.txt is not in the name the user gave: another series in the folder has one too.
    if (const std::string earlier = EarlierSequenceFile(*numbered); !earlier.empty())
      fail("\"" + earlier +
           "\" exists: an earlier recording's; give another name or folder, or --force to "
           "write over it");
  }
}
