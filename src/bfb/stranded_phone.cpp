/*
 * Searches a fixed list of speeds for a phone that still answers the BFB ping, sends it the leave
 * frame at that speed and then restores the port.
 */
#include "bfb/stranded_phone.h"

#include "bfb/bfb_mode.h"
#include "bfb/setup_line_settings.h"
#include "serial/tcomm_port.h"

StrandedPhone ReturnStrandedPhone(TCommPort& port, const SetupPage& setup) {
  StrandedPhone found;
  if (!port.IsOpen() && !port.OpenPort()) return found;
  // Saved before the loop changes anything, for the restore at the end.
  const std::int32_t baudRate = port.BaudRate();
  const platform::CommTimeouts timeouts = port.Timeouts();
  // A ping's answer is waited for only under the exchange time-outs.
  port.SetTimeouts(kExchangeTimeouts);
  for (const std::int32_t speed : kStrandedPhoneSpeeds) {
    // A refused speed is skipped, because a ping would then run at another speed than the one
    // recorded.
    if (!ApplySetupPageLineSettings(port, setup, speed)) continue;
    if (!PingBfb(port)) continue;
    found.baudRate = speed;
    found.returned = LeaveBfbMode(port);
    // Leaves the loop rather than the function, so the restore below also runs after a find.
    break;
  }
  ApplySetupPageLineSettings(port, setup, baudRate);
  port.SetTimeouts(timeouts);
  return found;
}

std::string StrandedPhoneReport(const StrandedPhone& found) {
  if (!found) return "no phone in BFB mode at 115200, 57600 or 19200 baud";
  const std::string at = "the phone was in BFB mode at " + std::to_string(found.baudRate) + " baud";
  return found.returned ? at + " and is back in AT mode"
                        : at + " and still answers in BFB mode after the leave frame";
}
