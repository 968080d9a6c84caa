#pragma once
// CaptureSession: what every front end runs to take pictures from the phone. A front end
// builds a CaptureRequest, hands its roles over, and shows what comes back: the log lines,
// the progress and the picture as they happen, and one line that says why a run failed. The
// session owns everything between: the port configured and opened once (so that a port that
// cannot be opened ends the run with its reason instead of failing every exchange), the wire
// trace, the colour depth (named, or the display type's), the policy, the search for a phone
// a killed run left in BFB mode, the step between downloads, and the failure text.
//
//   front end ─► CaptureRequest ─► CaptureSession ─► CaptureWorkflow / LiveLoop ─► TCommPort
//
// A session made from a request owns its port; the port's messages go to the front end's
// Messages. The window's live view runs a session on the window's own port as its setup page
// configured it, reading the setup page's widgets at each use. The window's single capture
// runs CaptureWorkflow itself, with the exact policy.
//
// Every run reads the phone's replies as they come (TCommPort::SetReplyDriven): each reply is
// read until it is whole and the next frame goes out at once, the time-outs the bound for a
// phone that does not answer. The window's single capture keeps every wait of its own.
//
// Every run blocks the caller until it has ended and handles the front end's events inside
// every wait, as the workflow does. Nothing here throws.

#include <memory>
#include <string>
#include <utility>

#include "bfb/stranded_phone.h"
#include "front_end/front_end.h"
#include "front_end/setup_values.h"
#include "screenshot/capture_request.h"
#include "screenshot/capture_workflow.h"
#include "screenshot/live_loop.h"

class TATCommand;
struct KeyPressResult;
struct KeyTiming;
namespace platform {
class WireTrace;
}

class CaptureSession {
 public:
  // A session on a port of its own, configured from `request`. `controls` may be null.
  CaptureSession(const CaptureRequest& request, Messages& messages, CaptureView& view,
                 CaptureControls* controls = nullptr);
  // A session on a port its owner has configured, with the owner's setup page (the window).
  // Only the request's policy, colour depth and step between downloads count; Open() opens
  // nothing.
  CaptureSession(TATCommand& port, const FrontEnd& ui, const CaptureRequest& request);
  ~CaptureSession();
  CaptureSession(const CaptureSession&) = delete;
  CaptureSession& operator=(const CaptureSession&) = delete;

  enum class Opened {
    kOk,
    kTraceFailed,  // the trace file could not be written (the caller's mistake)
    kPortFailed,   // the port could not be opened or set up
  };
  // Configures the port, starts the trace the request asks for and opens the port, showing no
  // message: FailureText() says why it failed, OpenFailure() holds the port's failure. The
  // port stays open for the run that follows.
  Opened Open();
  const PortError& OpenFailure() const { return openFailure_; }

  // The capture: one download, or as many as `afterDownload` asks for in one stay in BFB
  // mode. A download that is not complete ends the downloads (FailureText() says how it was
  // spoilt) before `afterDownload` sees it. A port of the session's own is closed afterwards
  // (the owner's port is left as the workflow leaves it).
  CaptureResult Capture(Picture& picture, const AfterDownload& afterDownload = {});
  // The live view until the sink, RequestStop() or the front end's cancel ends it; the port
  // as after Capture. Each frame is painted over the one before, so a frame stopped or spoilt
  // half-way is the top of a new frame over the bottom of the old one, a picture the phone
  // never showed: at the end `picture` is the last whole frame again (the picture from before
  // when none arrived whole), and result.pictureRestored says that it changed.
  LiveResult Live(Picture& picture, const FrameSink& sink);
  // During Live: the last frame that arrived whole, what a copy or a file should take while
  // the picture is being painted; the picture from before until one has.
  const Picture& LastWholeFrame() const { return lastWhole_; }
  // Ends a running live view after its current block (for event handlers and the sink).
  void RequestStop();

  // The colour depth when the request names none or the phone disagrees: by default a named
  // depth is taken as it is (with a warning in the log when the display type says otherwise)
  // and "auto" takes the display type's, failing with a reason when it names no depth this
  // program decodes. A front end may word the choice itself (the command line names its
  // option); its chooser returns nullptr for no depth after setting its reason.
  void SetColorDepthChooser(ColorDepthChooser chooser) { chooser_ = std::move(chooser); }
  // The reason a chooser gives for choosing no depth; FailureText() then says it.
  void SetDepthProblem(const std::string& problem) { depthProblem_ = problem; }

  // In AT mode, before anything else: a phone that does not answer AT may have been left in
  // BFB mode by a killed run; it is looked for once at every speed of the line speeds' table
  // (the request's faster line first) and sent back (the log says so). For the commands that
  // only talk to the phone in AT mode.
  void ReturnStrandedPhoneToAtMode();
  // The search for a phone left in BFB mode (bfb/stranded_phone.h) on the session's port, at
  // the speeds that fit the request (a faster line it asks for first); no log line.
  StrandedPhone ReturnStrandedPhone();
  // In AT mode, between Open() and a run: the keys pressed on the phone (TATCommand::
  // PressKeys), e.g. the first keys of a capture before its first picture.
  KeyPressResult PressKeys(const std::string& keys, const KeyTiming& timing);

  // Why the last Open, Capture or Live did not succeed, one line in the core's words; empty
  // after a success (a live view that was stopped included) and after a cancel.
  const std::string& FailureText() const { return failure_; }

  // The session's port. Between Open() and a run it is open with the phone in AT mode: AT
  // commands may go out first (key presses before the first picture, the info queries).
  TATCommand& Port() { return port_; }
  const SetupPage& Setup() const { return ui_.setup; }
  const FrontEnd& Roles() const { return ui_; }

 private:
  ColorDepthChooser Chooser();
  bool TakeBreak();

  std::unique_ptr<TATCommand> ownPort_;
  TATCommand& port_;
  SetupValues setup_;
  FrontEnd ui_;
  CaptureRequest request_;
  std::unique_ptr<platform::WireTrace> trace_;
  PortError openFailure_;
  LiveLoop* live_ = nullptr;
  Picture lastWhole_;  // during Live, the last frame that arrived whole
  ColorDepthChooser chooser_;
  std::string depthProblem_;
  std::string failure_;
};
