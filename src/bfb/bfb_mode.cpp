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

// Takes each character as unsigned char because std::tolower is undefined for negative values
// other than EOF.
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

bool PingBfbAfterSwitch(TCommPort& port) {
  const std::uint32_t start = platform::TickCount();
  while (!PingBfb(port))
    if (platform::TickCount() - start >= kBfbSwitchMs) return false;
  return true;
}

namespace {

bool MemoryOpen(TCommPort& port) {
  SendHexFrame(port, kOpenCheckFrame);
  return ReplyMatches(CaptureReply(port), kOpenCheckAnswer);
}

}  // namespace

bool IsBfbOpen(TCommPort& port) { return PingBfb(port) && MemoryOpen(port); }

bool IsBfbOpenAfterSwitch(TCommPort& port) { return PingBfbAfterSwitch(port) && MemoryOpen(port); }

bool EnterBfbMode(TCommPort& port, const SetupPage& setup, EventPump& pump) {
  // Replies read as they come: a phone that answers AT is in AT mode, and neither the ping
  // nor the pause for its failure is needed.
  const bool inAtMode = port.ReplyDriven() && (port.AnsweredAt() || AnswersAt(port));
  if (!inAtMode) {
    if (PingBfb(port)) return true;
    const std::uint32_t start = platform::TickCount();
    port.PurgePort();
    if (!port.ReplyDriven()) PauseSince(pump, start, 100);
    port.PurgePort();
  }

  const std::string reply = LowerCase(port.SendAndWait("at^sbfb=1", 100));
  port.ForgetAtAnswer();  // its OK says the phone has left AT mode
  if (reply.find("ok") == std::string::npos) return false;

  if (setup.AutoBaudRate())
    ApplySetupPageLineSettings(port, setup, LineSpeedOf(LineSpeedRole::kBfbEntry).baud);
  return true;
}

SpeedAnswer AskForSpeed(TCommPort& port, const SetupPage& setup, EventPump& pump,
                        const LineSpeed& speed) {
  port.PurgePort();
  SendHexFrame(port, speed.speedFrame);
  // Replies read as they come: the read waits for the acknowledgement itself.
  if (!port.ReplyDriven()) Pause(pump, 100);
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
  // Replies read as they come: an answer to AT shows the phone back at once, where the ping
  // has to wait out its silence.
  if (port.ReplyDriven() && AnswersAt(port)) return true;
  return !PingBfb(port);
}

bool AnswersAt(TCommPort& port) {
  const std::string reply = port.SendAndWait("AT", 100);
  return reply.find("OK") != std::string::npos;
}
