#include "bfb/bfb_mode.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "bfb/bfb_frames.h"
#include "bfb/hex_frame.h"
#include "bfb/line_speeds.h"
#include "bfb/pause.h"
#include "bfb/setup_line_settings.h"
#include "front_end/event_pump.h"
#include "front_end/setup_page.h"
#include "platform/ticks.h"
#include "serial/tcomm_port.h"

namespace {

std::string LowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

bool PingBfb(TCommPort& port) {
  port.PurgePort();
  SendHexFrame(port, kPingFrame);
  return ReplyMatches(CaptureReply(port), kPingAnswer);
}

bool IsBfbOpen(TCommPort& port) {
  if (!PingBfb(port)) return false;
  SendHexFrame(port, kOpenCheckFrame);
  return ReplyMatches(CaptureReply(port), kOpenCheckAnswer);
}

bool EnterBfbMode(TCommPort& port, const SetupPage& setup, EventPump& pump) {
  if (PingBfb(port)) return true;

  const std::uint32_t start = platform::TickCount();
  port.PurgePort();
  PauseSince(pump, start, 100);
  port.PurgePort();

  const std::string reply = LowerCase(port.SendAndWait("at^sbfb=1", 100));
  if (reply.find("ok") == std::string::npos) return false;

  if (setup.AutoBaudRate())
    ApplySetupPageLineSettings(port, setup, LineSpeedOf(LineSpeedRole::kBfbEntry).baud);
  return true;
}

SpeedAnswer AskForSpeed(TCommPort& port, const SetupPage& setup, EventPump& pump,
                        const LineSpeed& speed) {
  port.PurgePort();
  SendHexFrame(port, speed.speedFrame);
  Pause(pump, 100);
  const std::string reply = CaptureReply(port);
  if (ReplyMatches(reply, speed.refused)) return SpeedAnswer::kRefused;
  if (!ReplyMatches(reply, speed.accepted)) return SpeedAnswer::kNone;

  ApplySetupPageLineSettings(port, setup, speed.baud);
  return SpeedAnswer::kAccepted;
}

bool SwitchToHighSpeed(TCommPort& port, const SetupPage& setup, EventPump& pump) {
  return AskForSpeed(port, setup, pump, LineSpeedOf(LineSpeedRole::kHighSpeed)) ==
         SpeedAnswer::kAccepted;
}

bool LeaveBfbMode(TCommPort& port) {
  port.PurgePort();
  SendHexFrame(port, kLeaveFrame);
  return !PingBfb(port);
}
