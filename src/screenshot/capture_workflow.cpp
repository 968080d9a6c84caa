/*
 * Takes a phone from AT mode through BFB mode to one or more downloads and back. Run() makes up to
 * five attempts to get in, then InBfbMode() checks memory access, raises the speed, settles the
 * colour depth and starts the download loop. Once BFB mode is entered, every result passes through
 * LeaveAndClose(), which undoes the steps as far as the line still allows. The steps share the
 * port, the front end's roles and depthWarning_, and report their end as a CaptureResult instead
 * of throwing.
 */
#include "screenshot/capture_workflow.h"

#include <cstdio>
#include <string>

#include "bfb/bfb_mode.h"
#include "bfb/display_services.h"
#include "bfb/high_speed_switch.h"
#include "bfb/line_speeds.h"
#include "bfb/pause.h"
#include "bfb/setup_line_settings.h"
#include "bfb/stranded_phone.h"
#include "screenshot/color_depth.h"
#include "serial/tcomm_port.h"

namespace {

// Attempts 0 to 2 run at the first speed, 3 and 4 in old phone mode. With a 500 ms pause after
// each, five failures spend 2.5 seconds in pauses alone.
constexpr int kAttempts = 5;
constexpr int kFirstOldPhoneAttempt = 3;
constexpr std::uint32_t kAttemptPauseMs = 500;
constexpr std::int32_t kDotLineTimeoutMs = 100;

std::string BufferAddressLine(std::uint32_t address) {
  char digits[16];
  // Pads to six digits but never cuts: 0x1234 gives 0x001234, and a full 32-bit address takes
  // eight digits, which the buffer holds.
  std::snprintf(digits, sizeof digits, "%06X", static_cast<unsigned>(address));
  return std::string("display buffer address: 0x") + digits;
}

}  // namespace

const LineSpeed& WantedHighSpeed(const CapturePolicy& policy) {
  return policy.highSpeed != nullptr ? *policy.highSpeed : LineSpeedOf(LineSpeedRole::kHighSpeed);
}

StrandedSearch StrandedSearchAfter(const CapturePolicy& policy) {
  return WantedHighSpeed(policy).role == LineSpeedRole::kFastLine ? StrandedSearch::kAfterFastLine
                                                                  : StrandedSearch::kUsual;
}

// Takes the port's last failure as it stands at the moment of the call, with no downloads counted.
CaptureResult CaptureWorkflow::Ended(CaptureOutcome outcome, CaptureStep step) const {
  CaptureResult result{outcome, step, port_.LastError(), 0, DownloadResult::End::kDone};
  result.depthWarning = depthWarning_;
  return result;
}

CaptureResult CaptureWorkflow::Run(const AfterDownload& afterDownload) {
  // Clears what an earlier run left behind, so that a failure or a depth warning in the result
  // belongs to this run.
  port_.ClearLastError();
  depthWarning_.clear();
  if (ui_.setup.AutoBaudRate()) SetAutoSpeed(LineSpeedOf(LineSpeedRole::kBfbEntry).baud);

  ui_.view.SetCancelRequested(false);
  // A cancel that the reset above cannot clear (the command line's signal) came before the
  // phone was asked for anything: it is not brought into BFB mode only to be sent back.
  if (ui_.view.CancelRequested())
    return Ended(CaptureOutcome::kCancelled, CaptureStep::kEnterBfbMode);
  if (ui_.controls) {
    ui_.controls->SetCancelVisible(true);
    ui_.controls->ShowLinkActive();
  }
  ui_.view.ProcessMessages();
  if (ui_.controls) ui_.controls->ClearLog();

  switch (EnterBfbModeWithAttempts()) {
    case Attempts::kCancelled:
      // At once: the port stays open and the link stays shown active.
      HideCancel();
      return Ended(CaptureOutcome::kCancelled, CaptureStep::kEnterBfbMode);
    case Attempts::kFailed:
      ui_.view.Log("Error getting mobile in BFB mode. Check Baudrate.");
      HideCancel();
      ClosePort();
      return Ended(CaptureOutcome::kFailed, CaptureStep::kEnterBfbMode);
    case Attempts::kEntered:
      break;
  }
  ui_.view.Log("Mobile in BFB mode now.");

  bool highSpeed = false;
  // The result is complete before the phone is sent back, so trouble while leaving BFB mode shows
  // in the log but does not change the outcome. highSpeed stays false when the memory check ends
  // the run early, and then no speed is restored.
  const CaptureResult result = InBfbMode(afterDownload, highSpeed);
  LeaveAndClose(highSpeed, result.connectionLost);
  return result;
}

void CaptureWorkflow::SetAutoSpeed(int baudRate) {
  // The line's reply is dropped: with replies read as they come nothing waits for it.
  port_.SendAndWait(".", port_.ReplyDriven() ? 0 : kDotLineTimeoutMs);
  // The dot above goes out at the speed the port still has; the new settings apply only after it.
  ApplySetupPageLineSettings(port_, ui_.setup, baudRate);
}

CaptureWorkflow::Attempts CaptureWorkflow::EnterBfbModeWithAttempts() {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (attempt < kFirstOldPhoneAttempt) {
      ui_.view.Log("Try #" + std::to_string(attempt));
    } else if (attempt == kFirstOldPhoneAttempt) {
      ui_.view.Log("switching to old phone mode.");
      // Only an automatic speed is changed here; with a fixed one, attempts 3 and 4 repeat the
      // same speed.
      if (ui_.setup.AutoBaudRate()) SetAutoSpeed(LineSpeedOf(LineSpeedRole::kOldPhone).baud);
    }
    if (EnterBfbMode(port_, ui_.setup, ui_.view)) return Attempts::kEntered;
    // Bytes left over from the failed attempt would otherwise be taken for replies in the next
    // one.
    port_.PurgePort();
    // Once, before the other attempts are spent on a phone that cannot hear them.
    if (attempt == 0 && policy_.returnStrandedPhone &&
        ReturnStrandedPhone(port_, ui_.setup, StrandedSearchAfter(policy_))) {
      ui_.view.Log(kStrandedPhoneLine);
      // The continue below skips the pause and its cancel check, so the cancel is tested here. A
      // phone brought back has used up attempt 0, which leaves four.
      if (ui_.view.CancelRequested()) return Attempts::kCancelled;
      continue;
    }
    // Also after the fifth attempt, so that a cancel there still leaves the port open.
    if (!PauseUnlessCancelled(ui_.view, kAttemptPauseMs)) return Attempts::kCancelled;
  }
  return Attempts::kFailed;
}

CaptureResult CaptureWorkflow::InBfbMode(const AfterDownload& afterDownload, bool& highSpeed) {
  // Just switched: a real phone may not answer the first frames yet.
  if (!IsBfbOpenAfterSwitch(port_)) {
    ui_.view.Log("Open BFB Patch not installed. Please install this patch to continue.");
    ui_.messages.ShowError("Open BFB Patch not installed.\nPlease install this patch to continue.");
    return Ended(CaptureOutcome::kFailed, CaptureStep::kMemoryClosed);
  }
  ui_.view.Log("Open BFB Patch installed.");

  const LineSpeed& wanted = WantedHighSpeed(policy_);
  const HighSpeedResult reached = SwitchToHighSpeed(port_, ui_.setup, ui_.view, wanted);
  if (reached.fellBack && reached.baudRate != 0) ui_.view.Log(FellBackLine(wanted));
  // A fallback speed counts as high speed too: any speed other than 0 means that the line was
  // changed and has to be restored at the end.
  highSpeed = reached.baudRate != 0;
  ui_.view.Log(highSpeed ? "highspeed mode." : "highspeed not possible.");

  const ColorDepth* depth = DisplayTypeStep();
  return Downloads(afterDownload, depth);
}

// Step 8, and the colour depth that step 10 downloads.
const ColorDepth* CaptureWorkflow::DisplayTypeStep() {
  const auto logColours = [this](std::int32_t colours) {
    ui_.view.Log(colours == -1 ? std::string("display typ: unknown")
                               : "display typ: " + std::to_string(colours) + " colors.");
  };
  // Without a chooser the setup page's selection decides, and a display type that disagrees only
  // adds a warning. With one, the chooser gets the code and the colours and has the last word.
  // Either way nullptr means no depth.
  if (!chooseDepth_) {
    const std::int32_t colours = QueryDisplayType(port_, ui_.messages, ui_.setup);
    logColours(colours);
    const ColorDepth* chosen = SelectedColorDepth(ui_.setup);
    const ColorDepth* reported = ColorDepthForColours(colours);
    if (chosen && reported && chosen != reported) {
      depthWarning_ = WrongDepthWarning(*reported, *chosen);
      ui_.view.Log(depthWarning_);
    }
    return chosen;
  }
  DisplayType display;
  display.code = QueryDisplayTypeCode(port_);
  // With no code there is nothing to look up, so the colours keep their default and the chooser
  // sees an empty code.
  if (!display.code.empty()) display.colours = DisplayTypeColours(display.code, ui_.setup);
  logColours(display.colours);
  return chooseDepth_(display);
}

CaptureResult CaptureWorkflow::Downloads(const AfterDownload& afterDownload,
                                         const ColorDepth* depth) {
  // The address is asked for and logged even when no depth was chosen, so the log shows it before
  // the run fails.
  const std::uint32_t address = QueryDisplayBufferAddress(port_);
  ui_.view.Log(BufferAddressLine(address));
  if (!depth) {
    ui_.view.Log("No color depth selected.");
    return Ended(CaptureOutcome::kFailed, CaptureStep::kColorDepth);
  }

  CaptureResult ended{
      CaptureOutcome::kComplete, CaptureStep::kNone, {}, 0, DownloadResult::End::kDone};
  ended.depthWarning = depthWarning_;
  for (int index = 0;; ++index) {
    ui_.view.Log("downloading screen, please wait... ");
    const DownloadResult result = DownloadScreen(port_, ui_.setup, ui_.view, picture_, address,
                                                 *depth, policy_.download, ahead_);
    // The download was cut short. It is not counted: a cancel during the third one returns
    // kCancelled with downloads at 2.
    if (result.end != DownloadResult::End::kDone) {
      ended.downloadEnd = result.end;
      ended.outcome = result.end == DownloadResult::End::kCancelled ? CaptureOutcome::kCancelled
                                                                    : CaptureOutcome::kFailed;
      ended.step = CaptureStep::kDownload;
      ended.portError = result.portError;
      ended.connectionLost = result.end == DownloadResult::End::kHungUp;
      return ended;
    }
    ++ended.downloads;
    // Only the first incomplete download sets the failure. If the second of three is spoilt and
    // the callback goes on, the result stays kFailed with the second's port error, though
    // downloads reaches 3.
    if (!result.Complete() && ended.outcome == CaptureOutcome::kComplete) {
      ended.outcome = CaptureOutcome::kFailed;
      ended.step = CaptureStep::kDownload;
      ended.portError = result.portError;
    }
    // With no callback the loop ends after one download. Stopping here keeps the outcome gathered
    // so far.
    if (!afterDownload || !afterDownload(index, result)) break;
    // Tested after the callback, which may have handled events; a cancel seen here replaces even
    // an earlier failure as the outcome.
    if (ui_.view.CancelRequested()) {
      ended.outcome = CaptureOutcome::kCancelled;
      ended.step = CaptureStep::kDownload;
      return ended;
    }
  }
  return ended;
}

void CaptureWorkflow::LeaveAndClose(bool highSpeed, bool connectionLost) {
  if (connectionLost) {
    // Nothing is there to leave BFB mode or to take back the speed; every write would only
    // fail again.
    ui_.view.Log("connection lost");
  } else {
    // The leave request has to go out at the speed the phone is using now, so the setup page's
    // speed is restored only after it. The restore follows even when leaving failed.
    ui_.view.Log(LeaveBfbMode(port_) ? "BFB mode closed" : "Error closing BFB mode.");
  }
  if (highSpeed && !connectionLost) {
    RestoreSetupPageSpeed(port_, ui_.setup);
    ui_.view.Log("Baudrate restored.");
  }
  HideCancel();
  ClosePort();
}

// A front end may have no controls, as on the command line; the port is closed all the same.
void CaptureWorkflow::HideCancel() {
  if (ui_.controls) ui_.controls->SetCancelVisible(false);
}

void CaptureWorkflow::ClosePort() {
  port_.ClosePort();
  if (ui_.controls) ui_.controls->LinkClosed();
}
