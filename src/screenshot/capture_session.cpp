/*
 * Runs captures and live views for a front end: it fixes the port, the setup values and the
 * policy, lets the workflow or the live loop drive the phone, and turns the way a run ended into
 * one line of text. A request flows into a port and setup page of the session's own, or the
 * session borrows an owner's. Open() must come before a run on an own port, which is closed again
 * when the run ends. The callbacks wrapped around the front end's own run the step between
 * downloads, and they share failure_ and depthProblem_ with the code that picks the final text.
 */
#include "screenshot/capture_session.h"

#include <string>

#include "bfb/bfb_mode.h"
#include "bfb/high_speed_switch.h"
#include "bfb/line_speeds.h"
#include "bfb/setup_line_settings.h"
#include "bfb/stranded_phone.h"
#include "platform/wire_trace.h"
#include "screenshot/between_downloads.h"
#include "screenshot/capture_failure_text.h"
#include "serial/tat_command.h"

namespace {

// The request with its faster line, when it names one, in the policy the runs take.
CaptureRequest WithHighSpeed(CaptureRequest request) {
  // Both an unknown number and a row without a speed frame become nullptr, which the workflow
  // reads as its standard high speed. No bad number gets further than this.
  const LineSpeed* const row = LineSpeedFor(request.highSpeed);
  request.policy.highSpeed = row != nullptr && !row->speedFrame.empty() ? row : nullptr;
  return request;
}

SetupValues SetupFor(const CaptureRequest& request) {
  SetupValues setup;
  setup.baudRateText = std::to_string(request.baudRate);
  setup.dataBitsText = std::to_string(request.dataBits);
  setup.stopBitsText = request.stopBits;
  setup.parityText = request.parity;
  setup.autoBaudRate = request.autoBaudRate;
  setup.useClearDisplay = request.clearDisplay;
  // Entry 0 stands for no depth named, so a request left on auto gives the same index as an unset
  // choice.
  setup.colorDepthIndex = request.colorDepth ? request.colorDepth->entry : 0;
  setup.settingsFilePath = request.settingsFile;
  setup.settingsDefaultsPath = request.settingsDefaults;
  return setup;
}

// Every run of the session reads replies as they come (TCommPort::SetReplyDriven); an owner's
// port gets its own way back afterwards.
class RepliesAsTheyCome {
 public:
  // The previous mode is read before it is overwritten, and the destructor puts it back on every
  // way out of a run, early returns included.
  explicit RepliesAsTheyCome(TCommPort& port) : port_(port), before_(port.ReplyDriven()) {
    port_.SetReplyDriven(true);
  }
  ~RepliesAsTheyCome() { port_.SetReplyDriven(before_); }
  RepliesAsTheyCome(const RepliesAsTheyCome&) = delete;
  RepliesAsTheyCome& operator=(const RepliesAsTheyCome&) = delete;

 private:
  TCommPort& port_;
  bool before_;
};

}  // namespace

// The members are built in the order the class declares them: port_ refers to the object ownPort_
// already holds, and ui_ takes setup_ after it has been filled. Moving these declarations would
// bind to members that do not exist yet.
CaptureSession::CaptureSession(const CaptureRequest& request, Messages& messages, CaptureView& view,
                               CaptureControls* controls)
    : ownPort_(std::make_unique<TATCommand>(&messages)),
      port_(*ownPort_),
      setup_(SetupFor(request)),
      ui_{messages, setup_, view, controls},
      request_(WithHighSpeed(request)) {
  ownPort_->SetReplyDriven(true);
}

CaptureSession::CaptureSession(TATCommand& port, const FrontEnd& ui, const CaptureRequest& request)
    : port_(port), ui_(ui), request_(WithHighSpeed(request)) {}

// trace_ is declared after ownPort_ and so is destroyed before it; the port has to let go of the
// trace first. An owner's port never gets one, because Open() returns before that step.
CaptureSession::~CaptureSession() {
  if (trace_) port_.SetWireTrace(nullptr);
}

CaptureSession::Opened CaptureSession::Open() {
  failure_.clear();
  openFailure_ = {};
  if (!ownPort_) return Opened::kOk;
  port_.SetPortSettings(request_.port, request_.baudRate, request_.dataBits, request_.stopBits,
                        request_.parity, kStartupTimeouts);
  // A trace already running from an earlier Open() is kept, so opening the port again does not
  // start its file afresh.
  if (!request_.traceFile.empty() && !trace_) {
    trace_ = platform::WireTrace::Open(request_.traceFile, &failure_);
    if (!trace_) return Opened::kTraceFailed;
    port_.SetWireTrace(trace_.get());
  }
  if (port_.TryOpenPort()) return Opened::kOk;
  // The failure is copied before the port is closed and its error cleared, since the texts below
  // and OpenFailure() need it afterwards.
  openFailure_ = port_.LastError();
  port_.ClosePort();
  port_.ClearLastError();
  if (openFailure_.operation == PortError::Operation::kOpen && openFailure_.error) {
    failure_ =
        "cannot open the port " + port_.PortName() + ": " + platform::Describe(openFailure_.error);
  } else {
    const std::string text = PortErrorText(openFailure_, port_.PortName());
    failure_ = "cannot set up the port " + port_.PortName() + (text.empty() ? "" : ": " + text);
  }
  return Opened::kPortFailed;
}

// The front end's chooser wins. An empty result tells the workflow to use the setup page's
// selection. The default chooser captures this session, so it must not be used after the session
// is gone.
ColorDepthChooser CaptureSession::Chooser() {
  if (chooser_) return chooser_;
  if (!ownPort_ && !request_.colorDepth) return {};  // the owner's setup page chooses
  return [this](const DisplayType& display) {
    const ColorDepth* reported = ColorDepthForColours(display.colours);
    if (const ColorDepth* named = request_.colorDepth) {
      if (reported && reported != named)
        ui_.view.Log("warning: the display has " + std::string(reported->name) + ", not " +
                     std::string(named->name) + ": the picture will be wrong; choose auto or " +
                     std::string(reported->word));
      return named;
    }
    // Only auto gets this far. The reason is stored now, because returning nullptr ends the run
    // with no more than a general colour depth step.
    if (!reported)
      depthProblem_ = display.code.empty()
                          ? "the phone reported no display type: pick the colour depth"
                          : "display type " + display.code +
                                " names no colour depth this program decodes: pick the "
                                "colour depth";
    return reported;
  };
}

// Leaves BFB mode, runs the step in AT mode at the setup page's speed, and enters BFB mode
// again as the capture had it (at the speed the switch after the memory check had reached).
// False, with the reason, when the step or the way out or back failed.
bool CaptureSession::TakeBreak() {
  BetweenDownloads* const step = request_.betweenDownloads;
  if (step == nullptr || !step->Wanted()) return true;
  if (live_ != nullptr) live_->DropBlockAhead();  // the phone's screen changes meanwhile
  // The speed is read while the line still has it; the return to the setup page's speed below
  // would lose it. A row without a speed frame cannot be asked for again, so it counts as no
  // switch.
  const LineSpeed* reached = LineSpeedFor(port_.BaudRate());
  if (reached != nullptr && reached->speedFrame.empty()) reached = nullptr;
  if (!LeaveBfbMode(port_)) {
    failure_ = "the phone did not leave BFB mode for the step between downloads";
    return false;
  }
  RestoreSetupPageSpeed(port_, ui_.setup);
  std::string failure;
  if (!step->Run(port_, &failure)) {
    failure_ = failure.empty() ? "the step between downloads failed" : failure;
    return false;
  }
  // The workflow sees the cancel next and ends as cancelled; the phone is in AT mode already.
  if (ui_.view.CancelRequested()) return true;
  if (!EnterBfbMode(port_, ui_.setup, ui_.view) || !PingBfbAfterSwitch(port_)) {
    failure_ = "the phone did not go back to BFB mode after the step between downloads";
    return false;
  }
  // A fallback to another speed is only logged: the downloads go on at whatever speed was reached.
  if (reached != nullptr) {
    const HighSpeedResult again = SwitchToHighSpeed(port_, ui_.setup, ui_.view, *reached);
    if (again.fellBack && again.baudRate != 0) ui_.view.Log(FellBackLine(*reached));
  }
  return true;
}

CaptureResult CaptureSession::Capture(Picture& picture, const AfterDownload& afterDownload) {
  failure_.clear();
  depthProblem_.clear();
  const RepliesAsTheyCome replies(port_);
  CaptureWorkflow workflow(port_, ui_, picture, request_.policy);
  if (ColorDepthChooser chooser = Chooser()) workflow.SetColorDepthChooser(std::move(chooser));
  bool broke = false;
  // Returning false ends the downloads. The order matters: an incomplete download never reaches
  // the front end, and the break is taken only when another download is wanted.
  CaptureResult result = workflow.Run([&](int index, const DownloadResult& download) {
    if (!download.Complete()) {
      failure_ = IncompleteDownloadText(download);
      return false;
    }
    if (!afterDownload || !afterDownload(index, download)) return false;
    broke = !TakeBreak();
    return !broke;
  });
  // To the workflow a failed break looks like a callback that wants no more, so it reports
  // kComplete; the broke flag turns that into a failure of the download step.
  if (broke && result.outcome == CaptureOutcome::kComplete) {
    result.outcome = CaptureOutcome::kFailed;
    result.step = CaptureStep::kDownload;
  }
  if (ownPort_) port_.ClosePort();
  if (result.outcome == CaptureOutcome::kCancelled) {
    failure_.clear();
  } else if (result.outcome == CaptureOutcome::kFailed && failure_.empty()) {
    // The most specific reason wins: a text set during the run, then the chooser's problem, then
    // the general text for the step that ended it.
    failure_ = depthProblem_.empty() ? CaptureFailureText(result, port_.PortName()) : depthProblem_;
  }
  return result;
}

LiveResult CaptureSession::Live(Picture& picture, const FrameSink& sink) {
  failure_.clear();
  depthProblem_.clear();
  const RepliesAsTheyCome replies(port_);
  LiveLoop loop(port_, ui_, picture, request_.policy);
  if (ColorDepthChooser chooser = Chooser()) loop.SetColorDepthChooser(std::move(chooser));
  live_ = &loop;
  bool broke = false;
  // Starting from the caller's picture means that a run without one whole frame gives that picture
  // back unchanged.
  lastWhole_ = picture;
  LiveResult result = loop.Run([&](const LiveFrame& frame) {
    // This is updated before the sink runs, so LastWholeFrame() called from the sink already gives
    // the frame being shown.
    if (frame.complete) lastWhole_ = frame.picture;
    if (sink && !sink(frame)) return false;
    broke = !TakeBreak();
    return !broke;
  });
  live_ = nullptr;
  // The pictures are compared by content, so pictureRestored stays unset when the last frame
  // painted was the whole one.
  if (!(picture == lastWhole_)) {
    picture = lastWhole_;
    result.pictureRestored = true;
  }
  if (ownPort_) port_.ClosePort();
  // A failed break stops the loop just as a sink returning false does; only broke tells the two
  // apart.
  if (broke && result.end == LiveEnd::kStopped) result.end = LiveEnd::kFailed;
  if (failure_.empty())
    failure_ = depthProblem_.empty() ? LiveFailureText(result, port_.PortName()) : depthProblem_;
  return result;
}

// Outside Live() live_ is null and the request is dropped, not kept for the next run.
void CaptureSession::RequestStop() {
  if (live_ != nullptr) live_->RequestStop();
}

void CaptureSession::ReturnStrandedPhoneToAtMode() {
  const RepliesAsTheyCome replies(port_);
  // A phone that answers AT is not stranded, which saves the search through the speeds.
  if (port_.ProbeATAndTrust()) return;
  if (::ReturnStrandedPhone(port_, ui_.setup, StrandedSearchAfter(request_.policy)))
    ui_.view.Log(kStrandedPhoneLine);
}

StrandedPhone CaptureSession::ReturnStrandedPhone() {
  const RepliesAsTheyCome replies(port_);
  return ::ReturnStrandedPhone(port_, ui_.setup, StrandedSearchAfter(request_.policy));
}

KeyPressResult CaptureSession::PressKeys(const std::string& keys, const KeyTiming& timing) {
  const RepliesAsTheyCome replies(port_);
  return port_.PressKeys(keys, timing);
}
