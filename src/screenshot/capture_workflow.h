#pragma once
// The capture: one click on "download the screen" takes a screenshot from end to end. The
// window's button runs it directly; the command line, the page and the window's live view run
// it through CaptureSession (capture_session.h); all send the same frames and write the same
// log lines.
//
// Steps, in order (each writes the log line shown, exactly):
//   1. "auto" ticked: a "." line (SendAndWait, 100 ms, reply dropped), then 57600 baud with the
//      setup page's data bits, stop bits and parity.
//   2. Cancel request cleared; cancel button and link shown active; events handled once; log
//      cleared.
//   3. Up to five attempts of EnterBfbMode: "Try #0", "Try #1", "Try #2" before the first three;
//      "switching to old phone mode." before the fourth (and, with "auto" ticked, a "." line and
//      19200 baud); nothing before the fifth. Each failure purges the port and pauses 500 ms
//      handling events; a cancel request seen in a pause ends the capture at once: no further
//      line, cancel button hidden, the port left open and the link shown active.
//   4. Five failures: "Error getting mobile in BFB mode. Check Baudrate.", cancel button
//      hidden, the port closed and the link shown closed; end.
//   5. "Mobile in BFB mode now."
//   6. IsBfbOpen false: "Open BFB Patch not installed. Please install this patch to continue."
//      and the error box "Open BFB Patch not installed.\nPlease install this patch to
//      continue.", then step 11. True: "Open BFB Patch installed."
//   7. SwitchToHighSpeed (high_speed_switch.h) to the policy's speed: "highspeed mode." or
//      "highspeed not possible."; the result is kept. A faster line that the phone did not
//      take and the high speed reached instead say FellBackLine first.
//   8. QueryDisplayType: "display typ: unknown" for -1, else "display typ: <n> colors.". When
//      <n> is a depth other than the one chosen, one more line says that the picture will be
//      wrong and which depth fits (WrongDepthWarning): the download of step 10 would decode
//      the wrong dump without a word.
//   9. QueryDisplayBufferAddress: "display buffer address: 0x" and at least six upper-case
//      hex digits (0 when the query failed, and downloaded from all the same).
//  10. "downloading screen, please wait... " (with the trailing blank) and DownloadScreen in
//      the colour depth selected on the setup page. With no depth selected the line is
//      "No color depth selected." and nothing is downloaded.
//  11. LeaveBfbMode: "BFB mode closed" or "Error closing BFB mode."
//  12. Only when step 7 succeeded: the setup page's baud rate (19200 when its text is no
//      number) with its data bits, stop bits and parity; "Baudrate restored."
//  13. Cancel button hidden, the port closed and the link shown closed (CaptureControls::
//      LinkClosed: the window answers as a click on its close-port button).
// A cancel during the download ends the download after the current read; steps 11 to 13 run.
// A download that finds the device gone (hang-up, unplugged; the port has said so) ends the
// capture without talking to the device again: steps 11 and 12 give way to the line
// "connection lost", then step 13 runs.
//
// A CapturePolicy changes what the window does not need: the download's policy (retries,
// silence, progress; a silent line ends the capture as failed, and steps 11 to 13 run), the
// search for a phone left in BFB mode after the first failed attempt of step 3 (found:
// "the phone was still in BFB mode; returning it to AT mode", the leave frame, and the next
// attempt at once, without the pause). The default policy is the window's, as above.
//
// Blocks the caller until the capture has ended; handles the front end's events inside every
// wait, so the front end's own handlers (cancel, closing the window) run during it. A front
// end must not start a second capture from inside those events: the window ignores such a
// click. Failures inside the exchanges are shown by the port; nothing here throws.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "bfb/stranded_phone.h"
#include "front_end/front_end.h"
#include "screenshot/capture_policy.h"
#include "screenshot/color_depth.h"
#include "screenshot/download_screen.h"
#include "serial/tcomm_port.h"

class BlockAhead;
class Picture;

// The speed a policy asks for after the memory check (its row, else the high speed's).
const LineSpeed& WantedHighSpeed(const CapturePolicy& policy);
// The search for a phone left in BFB mode that fits the policy: a faster line's speeds first
// when it asks for one.
StrandedSearch StrandedSearchAfter(const CapturePolicy& policy);

enum class CaptureOutcome {
  kComplete,   // every download brought the whole dump into the picture (DownloadResult::Complete)
  kFailed,     // no BFB mode, memory closed, no colour depth, a reply missing, short or out of
               // step, the address query failed, or the device gone
  kCancelled,  // the cancel request ended a pause, a download, or the wait between downloads
};

// The step of the capture at which it failed or was cancelled.
enum class CaptureStep {
  kNone,          // it completed
  kEnterBfbMode,  // step 4 (failed), or a cancel in the pauses of step 3
  kMemoryClosed,  // step 6: the phone allows no memory reads
  kColorDepth,    // step 10: no colour depth selected
  kDownload,      // a download or the wait after it: incomplete, cancelled, or the device gone
};

// How a capture ended and why. Front ends word the reason; the log lines and boxes of the
// steps are shown as they happen, whatever the result.
struct CaptureResult {
  CaptureOutcome outcome = CaptureOutcome::kComplete;
  CaptureStep step = CaptureStep::kNone;
  // The port's failure at that step (the first one of a download), none when the port did not
  // fail: a silent or unwilling phone is not a port failure.
  PortError portError;
  int downloads = 0;  // downloads that ran to their end (neither cancelled nor cut off)
  // How the download that ended the capture ended: kSilent when the phone stopped answering,
  // kHungUp when the device went away; kDone when no download cut the capture short.
  DownloadResult::End downloadEnd = DownloadResult::End::kDone;
  bool connectionLost = false;  // a download found the device gone (outcome kFailed)
  // Without a chooser: the log line said after "display typ:" when the display type names
  // another depth than the chosen one (WrongDepthWarning); empty when they agree or either is
  // unknown.
  std::string depthWarning = {};
};

// Called after each download that was not cancelled and did not lose the device, with its
// number (0 for the first) and its result; the picture then holds that download. Returns true
// for one more download (step 10 again, with its log line), false to go on with step 11. It may
// handle events and wait; a cancel request set when it returns ends the downloads as cancelled.
using AfterDownload = std::function<bool(int index, const DownloadResult& result)>;

// The display type the phone reported: its code ("" when the reply carried none) and its
// colour count, as the settings file lists it or else as the row of the code in the colour-depth
// table gives it (-1 when neither knows the code; DisplayTypeColours).
struct DisplayType {
  std::string code;
  std::int32_t colours = -1;
};

// A front end that lets the phone's display type choose the colour depth: called once, after
// the display-type query, with what the phone reported; returns the colour depth to download
// (a row of kColorDepths), or nullptr to download nothing (step 10's "No color depth
// selected.", ending at CaptureStep::kColorDepth). It may print.
using ColorDepthChooser = std::function<const ColorDepth*(const DisplayType& display)>;

class CaptureWorkflow {
 public:
  // `picture` is painted by the download; it keeps the last picture after the capture.
  CaptureWorkflow(TCommPort& port, const FrontEnd& ui, Picture& picture,
                  const CapturePolicy& policy = {})
      : port_(port), ui_(ui), picture_(picture), policy_(policy) {}

  // The capture with one download, as "download the screen" runs it.
  CaptureResult RunOnce() { return Run({}); }

  // The capture with as many downloads as `afterDownload` asks for (none asked: one), all in
  // one stay in BFB mode. The outcome is kComplete only when every download was complete.
  CaptureResult Run(const AfterDownload& afterDownload);

  // With a chooser, step 8 looks the code up without the "Unknown Display Typ" message (the
  // chooser words an unknown code) and the chooser's depth replaces the capture page's choice
  // in step 10. Without one (the window), steps 8 and 10 are as above.
  void SetColorDepthChooser(ColorDepthChooser chooser) { chooseDepth_ = std::move(chooser); }
  // A live view's downloads: each asks for the next one's first block at its end (BlockAhead).
  void SetBlockAhead(BlockAhead* ahead) { ahead_ = ahead; }

 private:
  enum class Attempts { kEntered, kFailed, kCancelled };
  Attempts EnterBfbModeWithAttempts();
  void SetAutoSpeed(int baudRate);
  CaptureResult InBfbMode(const AfterDownload& afterDownload, bool& highSpeed);
  const ColorDepth* DisplayTypeStep();
  CaptureResult Downloads(const AfterDownload& afterDownload, const ColorDepth* depth);
  CaptureResult Ended(CaptureOutcome outcome, CaptureStep step) const;
  void LeaveAndClose(bool highSpeed, bool connectionLost);
  void HideCancel();
  // Closes the port, then tells the front end's controls that the link is closed.
  void ClosePort();

  TCommPort& port_;
  FrontEnd ui_;
  Picture& picture_;
  ColorDepthChooser chooseDepth_;
  BlockAhead* ahead_ = nullptr;
  std::string depthWarning_;
  CapturePolicy policy_;
};
