/*
 * Runs single BFB exchanges on demand and turns each outcome into a message or a change of the BFB
 * mode label. Requests go out through SendHexFrame, replies come back through CaptureReply, and
 * the judging is left to PingBfb, IsBfbOpen or a comparison of hex text. No state is kept between
 * calls. The type and address queries and the open check ping first, while the speed, leave,
 * redirect and restore frames go out without asking.
 */
#include "bfb/developer_buttons.h"

#include <string>
#include <string_view>

#include "bfb/bfb_frames.h"
#include "bfb/bfb_mode.h"
#include "bfb/display_services.h"
#include "bfb/hex_frame.h"
#include "bfb/pause.h"
#include "bfb/setup_line_settings.h"
#include "core/front_end.h"
#include "platform/ticks.h"
#include "serial/tat_command.h"

namespace developer_buttons {

namespace {

// What SendATCommand leaves of an acknowledged "at^sbfb=1": CR, CR LF, "OK", CR LF.
constexpr std::string_view kBareOkReply = "0D0D0A4F4B0D0A";

// Shows the reply without judging it: the two bytes 06 and 0A appear as "060A".
void ShowDisplayReply(TATCommand& port, FrontEnd& ui, std::string_view request) {
  SendHexFrame(port, request);
  ui.ShowMessage(BytesToHex(CaptureReply(port)));
}

}  // namespace

void cmdStartBFBClick(TATCommand& port, FrontEnd& ui) {
  port.PurgePort();
  if (PingBfb(port)) {
    ui.SetBfbModeLabel(true);
    return;
  }
  Pause(ui, 200);
  if (PingBfb(port)) {
    ui.SetBfbModeLabel(true);
    return;
  }
  ui.SetBfbModeLabel(false);
  Pause(ui, 100);

  const std::string reply = port.SendATCommand("at^sbfb=1", 100);
  // The whole reply must match, so any extra byte counts as an error; EnterBfbMode is looser and
  // only looks for "ok".
  if (BytesToHex(reply) != kBareOkReply) {
    ui.ShowMessage("Error starting BFB");
    return;
  }
  // The acknowledgement alone does not put the label online: without an answered ping it keeps the
  // offline state set above.
  if (PingBfb(port)) ui.SetBfbModeLabel(true);
}

void cmdQuitBFBClick(TATCommand& port, FrontEnd& ui) {
  SendHexFrame(port, kLeaveFrame);
  ui.SetBfbModeLabel(false);
}

void Button7Click(TATCommand& port, FrontEnd& ui) {
  ui.ShowMessage(PingBfb(port) ? "ok" : "not ok");
}

void Button8Click(TATCommand& port, FrontEnd& ui) {
  if (!PingBfb(port)) {
    ui.ShowMessage("Error: not in BFB mode");
    return;
  }
  ui.ShowMessage(IsBfbOpen(port) ? "BFB mode opened, good :)"
                                 : "BFB mode not opened, you need an patch for your phone.");
}

void Button3Click(TATCommand& port, FrontEnd& ui) {
  const std::uint32_t start = platform::TickCount();
  port.PurgePort();
  PauseSince(ui, start, 100);
  SendHexFrame(port, kSpeedFrame);
  CaptureReply(port);  // read off the line and ignored: the switch happens regardless
  // Comes after the read, so the reply is still taken at the old speed.
  ApplySetupPageLineSettings(port, ui, kHighSpeedBaudRate);
}

void Button9Click(TATCommand& port, FrontEnd& ui) {
  if (!PingBfb(port)) return;
  SendHexFrame(port, kDisplayTypeRequest);
  // The code is hex text, so a reply whose byte 4 is 0x21 is compared as "21", not as the decimal
  // number 33.
  const std::string code = DisplayTypeCode(CaptureReply(port));
  if (code == "12") {
    ui.ShowMessage("b / w");
  } else if (code == "21") {
    ui.ShowMessage("256 Farben");
  } else if (code == "22") {
    ui.ShowMessage("4096 Farben");
  } else {
    ui.ShowMessage("unknown display");
  }
}

void cmdGetDispBufferAddressClick(TATCommand& port, FrontEnd& ui) {
  if (!PingBfb(port)) return;
  ui.ShowMessage(std::to_string(QueryDisplayBufferAddress(port)));
}

void Button1Click(TATCommand& port, FrontEnd& ui) {
  ShowDisplayReply(port, ui, kRedirectDisplayRequest);
}

void Button2Click(TATCommand& port, FrontEnd& ui) {
  ShowDisplayReply(port, ui, kRestoreDisplayRequest);
}

}  // namespace developer_buttons
