/*
 * Looks for a phone still in BFB mode by setting the port to one speed after another and pinging.
 * The order comes from the line speed table; the first answer ends the search, and the leave frame
 * goes out at that speed. Once the port is open, its speed and time-outs are saved before the loop
 * and put back after it, whether or not a phone answered.
 */
#include "bfb/stranded_phone.h"

#include <algorithm>

#include "bfb/bfb_mode.h"
#include "bfb/line_speeds.h"
#include "bfb/setup_line_settings.h"
#include "serial/tcomm_port.h"

std::vector<const LineSpeed*> StrandedPhoneSpeeds(StrandedSearch search) {
  std::vector<const LineSpeed*> fast;
  std::vector<const LineSpeed*> usual;
  for (const LineSpeed& row : LineSpeeds()) {
    if (row.strandedPlace > 0) usual.push_back(&row);
    // Fast rows have place 0, so no speed lands in both lists.
    if (row.role == LineSpeedRole::kFastLine) fast.push_back(&row);
  }
  std::sort(usual.begin(), usual.end(), [](const LineSpeed* a, const LineSpeed* b) {
    return a->strandedPlace < b->strandedPlace;
  });
  std::sort(fast.begin(), fast.end(),
            [](const LineSpeed* a, const LineSpeed* b) { return a->baud > b->baud; });
  if (search == StrandedSearch::kAfterFastLine) {
    fast.insert(fast.end(), usual.begin(), usual.end());
    return fast;
  }
  usual.insert(usual.end(), fast.begin(), fast.end());
  return usual;
}

StrandedPhone ReturnStrandedPhone(TCommPort& port, const SetupPage& setup, StrandedSearch search) {
  StrandedPhone found;
  found.search = search;
  if (!port.IsOpen() && !port.OpenPort()) return found;
  const std::int32_t baudRate = port.BaudRate();
  const platform::CommTimeouts timeouts = port.Timeouts();
  // A ping's answer is waited for only under the exchange time-outs.
  port.SetTimeouts(kExchangeTimeouts);
  for (const LineSpeed* speed : StrandedPhoneSpeeds(search)) {
    // Without the skip, a ping could go out at another speed and its answer be credited to this
    // row.
    if (!ApplySetupPageLineSettings(port, setup, speed->baud)) continue;
    if (!PingBfb(port)) continue;
    found.baudRate = speed->baud;
    // Must come before the speed is restored below, since the phone hears the leave frame only at
    // the speed it answered at.
    found.returned = LeaveBfbMode(port);
    break;
  }
  ApplySetupPageLineSettings(port, setup, baudRate);
  port.SetTimeouts(timeouts);
  return found;
}

std::string StrandedPhoneReport(const StrandedPhone& found) {
  if (!found)
    return "no phone in BFB mode at " + SpeedList(StrandedPhoneSpeeds(found.search), "or") +
           " baud";
  const std::string at = "the phone was in BFB mode at " + std::to_string(found.baudRate) + " baud";
  return found.returned ? at + " and is back in AT mode"
                        : at + " and still answers in BFB mode after the leave frame";
}
