/*
 * Runs single BFB exchanges on a port and reports each outcome as a message or through a callback.
 * Steps that depend on BFB mode ping first, and the query steps stop there when the phone stays
 * silent. No mode or speed is remembered between calls, so each step relies only on what the phone
 * answers now. Callers supply the wording for display types and decide what a found mode changes.
 */
#include "bfb/developer_steps.h"

#include <string>
#include <string_view>

#include "bfb/bfb_frames.h"
#include "bfb/bfb_mode.h"
#include "bfb/display_services.h"
#include "bfb/hex_frame.h"
#include "bfb/line_speeds.h"
#include "bfb/pause.h"
#include "bfb/setup_line_settings.h"
#include "front_end/front_end.h"
#include "platform/ticks.h"
#include "serial/tat_command.h"

namespace developer_steps {

namespace {

// What SendATCommand leaves of an acknowledged "at^sbfb=1": CR, CR LF, "OK", CR LF.
constexpr std::string_view kBareOkReply = "0D0D0A4F4B0D0A";

void ShowDisplayReply(TATCommand& port, Messages& messages, std::string_view request) {
  SendHexFrame(port, request);
  messages.ShowMessage(BytesToHex(CaptureReply(port)));
}

}  // namespace

// `found` can run twice in one call: false before the AT line, then true if the last ping
// succeeds. On an error or a failed last ping, the false stands.
void StartBfbMode(TATCommand& port, const FrontEnd& ui, const BfbModeFound& found) {
  port.PurgePort();
  if (PingBfb(port)) {
    found(true);
    return;
  }
  Pause(ui.view, 200);
  if (PingBfb(port)) {
    found(true);
    return;
  }
  found(false);
  Pause(ui.view, 100);

  const std::string reply = port.SendATCommand("at^sbfb=1", 100);
  // The whole reply must match, all 7 bytes as 14 hex digits; EnterBfbMode accepts any reply
  // containing "ok".
  if (BytesToHex(reply) != kBareOkReply) {
    ui.messages.ShowMessage("Error starting BFB");
    return;
  }
  if (PingBfb(port)) found(true);
}

void QuitBfbMode(TATCommand& port) { SendHexFrame(port, kLeaveFrame); }

void ShowPingResult(TATCommand& port, const FrontEnd& ui) {
  ui.messages.ShowMessage(PingBfb(port) ? "ok" : "not ok");
}

void ShowBfbOpenState(TATCommand& port, const FrontEnd& ui) {
  if (!PingBfb(port)) {
    ui.messages.ShowMessage("Error: not in BFB mode");
    return;
  }
  // IsBfbOpen alone returns false for a silent phone too, so the ping above keeps the two messages
  // apart.
  ui.messages.ShowMessage(IsBfbOpen(port)
                              ? "BFB mode opened, good :)"
                              : "BFB mode not opened, you need an patch for your phone.");
}

void ForceHighSpeed(TATCommand& port, const FrontEnd& ui) {
  // Taken before the purge, so the purge's time counts towards the 100 ms.
  const std::uint32_t start = platform::TickCount();
  port.PurgePort();
  PauseSince(ui.view, start, 100);
  const LineSpeed& high = LineSpeedOf(LineSpeedRole::kHighSpeed);
  SendHexFrame(port, high.speedFrame);
  CaptureReply(port);  // read off the line and ignored: the switch happens regardless
  // Comes last because the frame and its reply still travel at the old speed.
  ApplySetupPageLineSettings(port, ui.setup, high.baud);
}

void ShowDisplayType(TATCommand& port, const FrontEnd& ui, const DisplayTypeText& describe) {
  if (!PingBfb(port)) return;
  SendHexFrame(port, kDisplayTypeRequest);
  // A reply under 5 bytes gives an empty code, which `describe` must handle.
  ui.messages.ShowMessage(describe(DisplayTypeCode(CaptureReply(port))));
}

void ShowDisplayBufferAddress(TATCommand& port, const FrontEnd& ui) {
  if (!PingBfb(port)) return;
  ui.messages.ShowMessage(std::to_string(QueryDisplayBufferAddress(port)));
}

void ShowRedirectDisplayReply(TATCommand& port, const FrontEnd& ui) {
  ShowDisplayReply(port, ui.messages, kRedirectDisplayRequest);
}

void ShowRestoreDisplayReply(TATCommand& port, const FrontEnd& ui) {
  ShowDisplayReply(port, ui.messages, kRestoreDisplayRequest);
}

}  // namespace developer_steps
