#include "web/web_session.h"

#include <emscripten.h>

#include "diagnosis/diagnosis.h"
#include "diagnosis/diagnosis_report.h"
#include "explore/atlas_files.h"
#include "explore/explore_run.h"
#include "explore/zip_file.h"
#include "screenshot/capture_session.h"
#include "screenshot/color_depth.h"
#include "screenshot/keys_between_downloads.h"

namespace {

// clang-format off
// Tells the page a frame has ended; its answer: go on (1) or stop (0).
// Hands the page one step of a diagnosis; `closing`: the result after the steps.
EM_JS(void, ViewStep, (int view, const char* name, int ok, const char* text, int closing), {
  Module.views.get(view).step(UTF8ToString(name), !!ok, UTF8ToString(text), !!closing);
});
// Hands the page where a map of the menus stands, once a screen has been found.
EM_JS(void, ViewExplored, (int view, int screens, int depth, int untried, double seconds), {
  Module.views.get(view).explored(screens, depth, untried, seconds);
});
EM_JS(int, ViewFrame, (int view, int complete, int completeFrames, int incompleteFrames), {
  return Module.views.get(view).frame(!!complete, completeFrames, incompleteFrames) ? 1 : 0;
});
// clang-format on

CaptureRequest RequestFor(const WebRequest& page) {
  CaptureRequest request;
  request.port = page.port;
  request.baudRate = page.baudRate;
  request.autoBaudRate = page.autoBaud;
  request.colorDepth = ColorDepthForEntry(page.colorDepth);  // none for -1: "auto"
  request.clearDisplay = page.clearDisplay;
  request.highSpeed = page.highSpeed;
  return request;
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

// Each screen found, to the page's view.
class ExploredToView : public ExploreProgress {
 public:
  explicit ExploredToView(int view) : view_(view) {}
  void ScreenFound(const ExploreStatus& status) override {
    ViewExplored(view_, status.screens, status.depth, status.untried, status.seconds);
  }

 private:
  int view_;
};

// The command line's defaults: a tenth of a second for each key and after it, a fifth for the
// phone to draw the screen.
constexpr KeyTiming kMapTiming{1, 1};
constexpr std::uint32_t kMapSettleMs = 200;

}  // namespace

bool WebSession::Open(CaptureSession& session) {
  reason_.clear();
  if (session.Open() == CaptureSession::Opened::kOk) return true;
  const PortError& failure = session.OpenFailure();
  if (failure.operation != PortError::Operation::kOpen || !failure.error) {
    reason_ = session.FailureText();
    return false;
  }
  reason_ = OpenFailureReason(failure.error);
  // The session opens without the port's box; the page's notice for a port that would not open
  // comes from that box (it words it by the failure its serial lines saw), so it is shown here.
  ui_.ShowPortError(reason_, {});
  return false;
}

WebOutcome WebSession::Capture(const WebRequest& request) {
  CaptureSession session(RequestFor(request), ui_, ui_, &ui_);
  if (!Open(session)) return WebOutcome::kFailed;
  const CaptureResult result = session.Capture(picture_);
  switch (result.outcome) {
    case CaptureOutcome::kComplete:
      return WebOutcome::kComplete;
    case CaptureOutcome::kCancelled:
      reason_ = "cancelled";
      return WebOutcome::kCancelled;
    case CaptureOutcome::kFailed:
      break;
  }
  reason_ = session.FailureText();
  return WebOutcome::kFailed;
}

WebOutcome WebSession::Keys(const WebRequest& request, const std::string& keys, KeyTiming timing) {
  CaptureSession session(RequestFor(request), ui_, ui_, &ui_);
  if (!Open(session)) return WebOutcome::kFailed;
  const KeyPressResult result = session.PressKeys(keys, timing);
  session.Port().ClosePort();
  if (result.outcome == KeyPressResult::Outcome::kPressed) {
    ui_.Log("keys pressed: " + keys);
    return WebOutcome::kComplete;
  }
  reason_ = result.failure;
  return WebOutcome::kFailed;
}

WebOutcome WebSession::Live(const WebRequest& request, int frames) {
  CaptureSession session(RequestFor(request), ui_, ui_, &ui_);
  if (!Open(session)) return WebOutcome::kFailed;
  const int viewId = ui_.ViewId();
  ui_.SetLiveSession(&session);
  const LiveResult result = session.Live(picture_, [&](const LiveFrame& frame) {
    const bool more = ViewFrame(viewId, frame.complete ? 1 : 0, frame.completeFrames,
                                frame.incompleteFrames) != 0;
    return more && (frames <= 0 || frame.completeFrames < frames);
  });
  ui_.SetLiveSession(nullptr);
  // The session put the picture back to the last whole frame: the page shows that.
  if (result.pictureRestored) ui_.PicturePainted(picture_);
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
  reason_ = session.FailureText();
  return WebOutcome::kFailed;
}

WebOutcome WebSession::Diagnose(const WebRequest& request) {
  reason_.clear();
  const int viewId = ui_.ViewId();
  const auto show = [viewId](const DiagnosisStep& step, bool closing) {
    ViewStep(viewId, step.name.c_str(), step.ok ? 1 : 0, step.text.c_str(), closing ? 1 : 0);
  };
  report_.clear();
  Diagnosis diagnosis(RequestFor(request), ui_, ui_, nullptr);
  diagnosis.SetKeepTrace(true);
  const DiagnosisResult result =
      diagnosis.Run([&](const DiagnosisStep& step) { show(step, false); });
  if (!ui_.CancelRequested())
    report_ = DiagnosisReportText(
        ContentsOf(diagnosis, result, std::string("the Tarnvik page ") + TARNVIK_VERSION),
        ThisUsersPrivacy());
  if (ui_.CancelRequested()) {
    reason_ = "cancelled";
    return WebOutcome::kCancelled;
  }
  show(ResultStep(result.ready), true);
  if (result.ready) return WebOutcome::kComplete;
  for (const DiagnosisStep& step : result.steps)
    if (!step.ok) reason_ = step.name + ": " + step.text;
  return WebOutcome::kFailed;
}

WebOutcome WebSession::MapMenus(const WebRequest& request) {
  atlasZip_.clear();
  atlasPage_.clear();
  KeysBetweenDownloads keys(kMapTiming, kMapSettleMs, ui_);
  CaptureRequest withKeys = RequestFor(request);
  withKeys.betweenDownloads = &keys;
  CaptureSession session(withKeys, ui_, ui_, &ui_);
  if (!Open(session)) return WebOutcome::kFailed;
  Explorer explorer(ExploreSettings{}, {});
  ExploredToView progress(ui_.ViewId());
  const ExploreRun run =
      RunExploration(session, keys, kMapTiming, kMapSettleMs, explorer, progress);
  if (!run.atlas.screens.empty()) {
    const std::vector<AtlasFile> files = AtlasFiles(run.atlas);
    atlasZip_ = ZipBytes(files, "atlas");
    for (const AtlasFile& file : files)
      if (file.name == "index.html") atlasPage_ = file.bytes;
  }
  switch (run.end) {
    case ExploreEnd::kFinished:
    case ExploreEnd::kDepthBound:
    case ExploreEnd::kScreenBound:
    case ExploreEnd::kTimeBound:
      return WebOutcome::kComplete;
    case ExploreEnd::kStopped:
      reason_ = "cancelled";
      return WebOutcome::kCancelled;
    case ExploreEnd::kUnderWay:
    case ExploreEnd::kFailed:
      break;
  }
  reason_ = run.failure;
  return WebOutcome::kFailed;
}
