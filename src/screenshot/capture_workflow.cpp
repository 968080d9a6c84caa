#include "screenshot/capture_workflow.h"

#include <cstdio>
#include <string>

#include "bfb/bfb_mode.h"
#include "bfb/display_services.h"
#include "bfb/pause.h"
#include "bfb/setup_line_settings.h"
#include "core/front_end.h"
#include "platform/profile_file.h"
#include "screenshot/selected_dump_size.h"
#include "serial/tcomm_port.h"

namespace {

constexpr int kAttempts = 5;
constexpr int kFirstOldPhoneAttempt = 3;
constexpr std::uint32_t kAttemptPauseMs = 500;
constexpr std::int32_t kDotLineTimeoutMs = 100;
constexpr int kOldPhoneBaudRate = 19200;
// The restored speed when the setup page's baud rate text is no number.
constexpr std::int32_t kFallbackBaudRate = 19200;

std::string BufferAddressLine(std::uint32_t address) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%06X", static_cast<unsigned>(address));
  return std::string("display buffer address: 0x") + digits;
}

}  // namespace

CaptureOutcome CaptureWorkflow::Run(const AfterDownload& afterDownload) {
  if (ui_.AutoBaudRate()) SetAutoSpeed(kBfbBaudRate);

  ui_.SetCancelRequested(false);
  ui_.SetCancelVisible(true);
  ui_.ShowLinkActive();
  ui_.ProcessMessages();
  ui_.ClearLog();

  switch (EnterBfbModeWithAttempts()) {
    case Attempts::kCancelled:
      // At once: the port stays open and the link stays shown active.
      ui_.SetCancelVisible(false);
      return CaptureOutcome::kCancelled;
    case Attempts::kFailed:
      ui_.Log("Error getting mobile in BFB mode. Check Baudrate.");
      ui_.SetCancelVisible(false);
      ui_.ClickClosePort();
      return CaptureOutcome::kFailed;
    case Attempts::kEntered:
      break;
  }
  ui_.Log("Mobile in BFB mode now.");

  bool highSpeed = false;
  const CaptureOutcome outcome = InBfbMode(afterDownload, highSpeed);
  LeaveAndClose(highSpeed);
  return outcome;
}

void CaptureWorkflow::SetAutoSpeed(int baudRate) {
  port_.SendAndWait(".", kDotLineTimeoutMs);
  ApplySetupPageLineSettings(port_, ui_, baudRate);
}

CaptureWorkflow::Attempts CaptureWorkflow::EnterBfbModeWithAttempts() {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (attempt < kFirstOldPhoneAttempt) {
      ui_.Log("Try #" + std::to_string(attempt));
    } else if (attempt == kFirstOldPhoneAttempt) {
      ui_.Log("switching to old phone mode.");
      if (ui_.AutoBaudRate()) SetAutoSpeed(kOldPhoneBaudRate);
    }
    if (EnterBfbMode(port_, ui_)) return Attempts::kEntered;
    port_.PurgePort();
    // Also after the fifth attempt, so that a cancel there still leaves the port open.
    if (!PauseUnlessCancelled(ui_, kAttemptPauseMs)) return Attempts::kCancelled;
  }
  return Attempts::kFailed;
}

CaptureOutcome CaptureWorkflow::InBfbMode(const AfterDownload& afterDownload, bool& highSpeed) {
  if (!IsBfbOpen(port_)) {
    ui_.Log("Open BFB Patch not installed. Please install this patch to continue.");
    ui_.ShowError("Open BFB Patch not installed.\nPlease install this patch to continue.");
    return CaptureOutcome::kFailed;
  }
  ui_.Log("Open BFB Patch installed.");

  highSpeed = SwitchToHighSpeed(port_, ui_);
  ui_.Log(highSpeed ? "highspeed mode." : "highspeed not possible.");

  const std::int32_t colors = QueryDisplayType(port_, ui_);
  ui_.Log(colors == -1 ? std::string("display typ: unknown")
                       : "display typ: " + std::to_string(colors) + " colors.");

  return Downloads(afterDownload);
}

CaptureOutcome CaptureWorkflow::Downloads(const AfterDownload& afterDownload) {
  const int dumpSize = SelectedDumpSize(ui_);
  const std::uint32_t address = QueryDisplayBufferAddress(port_);
  ui_.Log(BufferAddressLine(address));
  if (dumpSize < 0) {
    ui_.Log("No color depth selected.");
    return CaptureOutcome::kFailed;
  }

  bool everyDownloadComplete = true;
  for (int index = 0;; ++index) {
    ui_.Log("downloading screen, please wait... ");
    const DownloadResult result = DownloadScreen(port_, ui_, picture_, address, dumpSize);
    if (result.end == DownloadResult::End::kCancelled) return CaptureOutcome::kCancelled;
    if (result.end == DownloadResult::End::kHungUp) return CaptureOutcome::kFailed;
    everyDownloadComplete = everyDownloadComplete && result.Complete();
    if (!afterDownload || !afterDownload(index, result)) break;
    if (ui_.CancelRequested()) return CaptureOutcome::kCancelled;
  }
  return everyDownloadComplete ? CaptureOutcome::kComplete : CaptureOutcome::kFailed;
}

void CaptureWorkflow::LeaveAndClose(bool highSpeed) {
  ui_.Log(LeaveBfbMode(port_) ? "BFB mode closed" : "Error closing BFB mode.");
  if (highSpeed) {
    const std::int32_t baudRate =
        platform::ParseProfileInteger(ui_.BaudRateText()).value_or(kFallbackBaudRate);
    ApplySetupPageLineSettings(port_, ui_, baudRate);
    ui_.Log("Baudrate restored.");
  }
  ui_.SetCancelVisible(false);
  ui_.ClickClosePort();
}
