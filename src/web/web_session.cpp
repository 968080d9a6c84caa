#include "web/web_session.h"

#include <emscripten.h>

#include "screenshot/capture_failure_text.h"
#include "screenshot/capture_workflow.h"
#include "screenshot/color_depth.h"
#include "screenshot/live_loop.h"

namespace {

// clang-format off
// Tells the page a frame has ended; its answer: go on (1) or stop (0).
EM_JS(int, ViewFrame, (int view, int complete, int completeFrames, int incompleteFrames), {
  return Module.views.get(view).frame(!!complete, completeFrames, incompleteFrames) ? 1 : 0;
});
// clang-format on

// "auto" takes the depth of the display type; a named depth is taken as it is, with a warning
// when the phone says otherwise. None (nothing downloaded) when auto finds no depth.
ColorDepthChooser ChooserFor(int named, WebFrontEnd& ui, std::string& problem) {
  return [named, &ui, &problem](const DisplayType& display) {
    const ColorDepth* reported = ColorDepthForColours(display.colours);
    if (const ColorDepth* depth = ColorDepthForEntry(named)) {
      if (reported && reported != depth)
        ui.Say("warning: the phone reports " + std::string(reported->name) + "; capturing in " +
               std::string(depth->name) + " as asked");
      return depth;
    }
    if (!reported)
      problem = display.code.empty() ? "the phone reported no display type: pick the colour depth"
                                     : "display type " + display.code +
                                           " is not one this page knows: pick the "
                                           "colour depth";
    return reported;
  };
}

// A port that would not open, in the page's words: the system's advice (groups, ModemManager)
// means nothing in a browser.
std::string OpenFailureReason(const platform::SerialError& error) {
  switch (error.kind) {
    case platform::SerialErrorKind::kBusy:
      return "the port is busy: another program or browser tab has it open";
    case platform::SerialErrorKind::kNotFound:
      return "no such port: click Connect and pick the phone's cable";
    case platform::SerialErrorKind::kPermissionDenied:
      return "the browser did not allow the port to be opened";
    default:
      return "the port could not be opened (" + platform::Describe(error) + ")";
  }
}

// `lineLost`: the live view ended for want of replies.
std::string FailureReason(const CaptureResult& result, const std::string& portName,
                          bool lineLost = false) {
  const std::string portText = PortErrorText(result.portError, portName);
  if (result.connectionLost) return "connection lost: the cable was pulled or the port closed";
  if (result.downloadEnd == DownloadResult::End::kSilent) return "the phone stopped answering";
  if (std::string text = CaptureStepFailureText(result, portText); !text.empty()) return text;
  if (result.step == CaptureStep::kDownload) return "the picture is incomplete";
  return lineLost ? "the phone stopped answering" : "the capture ended early";
}

}  // namespace

bool WebSession::Prepare(const WebRequest& request) {
  reason_.clear();
  port_.ClosePort();
  port_.ClearLastError();
  port_.SetPortSettings(request.port, request.baudRate, 8, "1", "none", kStartupTimeouts);
  SetupValues& setup = ui_.Setup();
  setup.baudRateText = std::to_string(request.baudRate);
  setup.autoBaudRate = request.autoBaud;
  setup.useClearDisplay = request.clearDisplay;
  setup.colorDepthIndex = request.colorDepth < 0 ? 0 : request.colorDepth;
  // Opened once first: a port that cannot be opened ends the run with one message instead of
  // one per attempt.
  if (port_.OpenPort()) return true;
  const PortError failure = port_.LastError();
  port_.ClosePort();
  reason_ = failure.operation == PortError::Operation::kOpen && failure.error
                ? OpenFailureReason(failure.error)
                : "the port could not be set up: " + PortErrorText(failure, request.port);
  return false;
}

WebOutcome WebSession::Capture(const WebRequest& request) {
  if (!Prepare(request)) return WebOutcome::kFailed;
  CaptureWorkflow workflow(port_, ui_.Roles(), picture_, kCommandLinePolicy);
  std::string depthProblem;
  workflow.SetColorDepthChooser(ChooserFor(request.colorDepth, ui_, depthProblem));
  const CaptureResult result = workflow.RunOnce();
  port_.ClosePort();
  switch (result.outcome) {
    case CaptureOutcome::kComplete:
      return WebOutcome::kComplete;
    case CaptureOutcome::kCancelled:
      reason_ = "cancelled";
      return WebOutcome::kCancelled;
    case CaptureOutcome::kFailed:
      break;
  }
  reason_ = depthProblem.empty() ? FailureReason(result, request.port) : depthProblem;
  return WebOutcome::kFailed;
}

WebOutcome WebSession::Live(const WebRequest& request, int frames) {
  if (!Prepare(request)) return WebOutcome::kFailed;
  LiveLoop loop(port_, ui_.Roles(), picture_, kCommandLinePolicy);
  std::string depthProblem;
  loop.SetColorDepthChooser(ChooserFor(request.colorDepth, ui_, depthProblem));
  const int viewId = ui_.ViewId();
  ui_.SetLiveLoop(&loop);
  const LiveResult result = loop.Run([&](const LiveFrame& frame) {
    const bool more = ViewFrame(viewId, frame.complete ? 1 : 0, frame.completeFrames,
                                frame.incompleteFrames) != 0;
    return more && (frames <= 0 || frame.completeFrames < frames);
  });
  ui_.SetLiveLoop(nullptr);
  port_.ClosePort();
  switch (result.end) {
    case LiveEnd::kStopped:
      return WebOutcome::kStopped;
    case LiveEnd::kCancelled:
      reason_ = "cancelled";
      return WebOutcome::kCancelled;
    case LiveEnd::kLineLost:
    case LiveEnd::kFailed:
      break;
  }
  reason_ = depthProblem.empty()
                ? FailureReason(result.capture, request.port, result.end == LiveEnd::kLineLost)
                : depthProblem;
  return WebOutcome::kFailed;
}
