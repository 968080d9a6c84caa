/*
 * Reads the options of the capture command and runs it. ReadCaptureKeys and ReadCaptureOutput fill
 * the request and refuse bad values; RunCapture then opens a session, presses the keys and takes
 * one or more pictures. After a download the session calls back into afterDownload, which writes
 * the shared `picture`, counts it and returns whether to go on. The exit status is worked out at
 * the end from the interrupt state, the outcome and that count.
 */
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "bfb/pause.h"
#include "cli/cli_front_end.h"
#include "cli/commands.h"
#include "cli/doctor_hint.h"
#include "cli/interrupt_signal.h"
#include "cli/option_readers.h"
#include "cli/output_name.h"
#include "cli/picture_output.h"
#include "cli/port_setup.h"
#include "screenshot/capture_session.h"
#include "screenshot/picture.h"
#include "serial/keypad_keys.h"
#include "serial/tat_command.h"

namespace {

std::string SecondsText(double seconds) {
  char text[32];
  // %g drops trailing zeros: 2.0 becomes "2" and 0.5 stays "0.5".
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

}  // namespace

int RunCapture(const CliRequest& request, const CliContext& context) {
  // Messages go to standard error, which leaves standard output to the picture bytes.
  CliFrontEnd ui(stderr, context.interrupt, isatty(STDERR_FILENO) == 1, request.quiet);
  CaptureSession session(CaptureRequestFor(request, context.settings), ui, ui);

  const bool toStandardOutput = request.output == kStandardOutput;
  std::string error;
  // Checked when the command line was read.
  const std::optional<OutputName> names = OutputName::Parse(request.output, request.repeat, &error);
  // The name for standard output need not parse, so a missing `names` counts only when files are
  // written. Past this check the callback may use `names` in its file branch.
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
  // Returning false ends the series, both after a failed write and after the last picture;
  // `written` tells the two apart afterwards. The index counts from 0, while file names and
  // messages count from 1.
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
    // An interval of 0 gets no message. The pause below takes milliseconds: 2.5 s becomes 2500,
    // and the limit of 86400 s becomes 86400000, which fits in 32 bits.
    if (request.intervalSeconds > 0)
      ui.Say("waiting " + SecondsText(request.intervalSeconds) + " s before picture " +
             std::to_string(number + 1) + " of " + std::to_string(request.repeat));
    // A cancel seen here (a signal) ends the downloads; the workflow then leaves BFB mode.
    PauseUnlessCancelled(ui, static_cast<std::uint32_t>(request.intervalSeconds * 1000.0));
    return true;
  };
  const CaptureResult result = session.Capture(picture, afterDownload);

  // Tested before the outcome, because an interrupted series may also fall short of its count, and
  // the exit status should then come from the signal.
  if (ui.Interrupted()) {
    ui.Warn(
        InterruptedLine(ui.InterruptingSignal(), std::to_string(written) + " picture(s) written"));
    return ExitStatusForSignal(ui.InterruptingSignal());
  }
  // The count is tested as well: a failed write ends the series through the callback, and
  // `written` then stays below the repeat count whatever the outcome says.
  if (result.outcome != CaptureOutcome::kComplete || written < request.repeat) {
    const std::string reason =
        !stopReason.empty() ? stopReason : session.FailureText() + DoctorHint(result, request.port);
    ui.Warn("tarnvik-cli: capture failed: " + reason);
    return kExitFailed;
  }
  return kExitOk;
}

void ReadCaptureKeys(const GivenOptions& given, CliRequest& request) {
  request.keys = given.Value(OptionId::kKeys);
  if (const KeysCheck check = CheckKeys(request.keys); !check.valid) Refuse(request, check.error);
}

namespace {

// --output and --format: the name, its counter, its format, and a folder to write into.
void ReadOutput(const GivenOptions& given, CliRequest& request) {
  // Callers return right after it, so only the first problem found is refused.
  const auto fail = [&request](const std::string& text) { Refuse(request, text); };
  // Stays empty without --format, which leaves the choice to the file name, or to PNG for standard
  // output.
  std::optional<PictureFileFormat> format;
  const std::string formatName = given.Value(OptionId::kFormat);
  if (given.IsSet(OptionId::kFormat)) {
    if (formatName == "png")
      format = PictureFileFormat::kPng;
    else if (formatName == "bmp")
      format = PictureFileFormat::kBmp;
    else
      return fail("--format takes png or bmp");
  }
  request.output = given.Value(OptionId::kOutput);
  if (request.output.empty()) return fail("--output needs a file name");
  if (request.output == kStandardOutput) {
    if (request.repeat > 1) return fail("--output - takes one picture; --repeat needs files");
    // Picture bytes would garble the terminal and help nobody.
    if (given.StandardOutputIsTerminal())
      return fail("standard output is a terminal; redirect it or name a file");
    request.format = format.value_or(PictureFileFormat::kPng);
    return;
  }
  const std::optional<PictureFileFormat> named = PictureFileFormatFor(request.output);
  if (!named) return fail("--output must name a .bmp or a .png file, or - for standard output");
  // The file name decides the format and --format may only agree with it: png with a name ending
  // in .bmp is refused.
  if (format && *format != *named)
    return fail("--format " + formatName + " does not match the --output name");
  request.format = *named;
  std::string error;
  // Needs the repeat count, so --repeat must have been read before. RunCapture parses the name
  // again with the same arguments.
  const std::optional<OutputName> name = OutputName::Parse(request.output, request.repeat, &error);
  if (!name) return fail(error);
  // Every picture of a series lands in the same folder: the first name stands for all.
  if (const std::string problem = OutputFileProblem(name->For(1)); !problem.empty()) fail(problem);
}

}  // namespace

void ReadCaptureOutput(const GivenOptions& given, CliRequest& request) {
  if (given.IsSet(OptionId::kRepeat) &&
      !ParseWhole(given.Value(OptionId::kRepeat), 1, 1000000, request.repeat))
    Refuse(request, "--repeat takes a whole number from 1 to 1000000");
  if (given.IsSet(OptionId::kInterval)) {
    bool ok = false;
    request.intervalSeconds = ParseNumber(given.Value(OptionId::kInterval), ok);
    // NaN compares false with both limits, so the range tests alone would let it through. The
    // upper limit also keeps the later conversion to 32-bit milliseconds in range.
    if (!ok || !std::isfinite(request.intervalSeconds) || request.intervalSeconds < 0 ||
        request.intervalSeconds > 86400)
      Refuse(request, "--interval takes a number of seconds from 0 to 86400");
  }
  // Last: the folder is looked at only when the rest of the line made sense.
  if (request.error.empty()) ReadOutput(given, request);
}
