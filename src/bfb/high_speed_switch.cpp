/*
 * Takes phone and port to the wanted speed, and works back to the high speed when the faster line
 * is not accepted or fails its ping. The answer to the first request decides which port speeds the
 * fallback is tried at. Each retry needs the port at a speed where the phone may be listening, so
 * the line settings change before the next frame goes out.
 */
#include "bfb/high_speed_switch.h"

#include "bfb/bfb_mode.h"
#include "bfb/line_speeds.h"
#include "bfb/setup_line_settings.h"
#include "serial/tcomm_port.h"

HighSpeedResult SwitchToHighSpeed(TCommPort& port, const SetupPage& setup, EventPump& pump,
                                  const LineSpeed& wanted) {
  const LineSpeed& high = LineSpeedOf(LineSpeedRole::kHighSpeed);
  const auto askForHigh = [&] {
    return AskForSpeed(port, setup, pump, high) == SpeedAnswer::kAccepted;
  };
  // Compared by address: `wanted` must be the table's own row, as a copy would take the path for
  // faster lines.
  if (&wanted == &high) return {askForHigh() ? high.baud : 0, false};

  const std::int32_t before = port.BaudRate();
  const SpeedAnswer answer = AskForSpeed(port, setup, pump, wanted);
  if (answer == SpeedAnswer::kAccepted) {
    if (PingBfb(port)) return {wanted.baud, false};
    // The phone went over and the line does not carry the speed, or the phone did not hear.
    if (askForHigh()) return {high.baud, true};
    ApplySetupPageLineSettings(port, setup, before);
  }
  if (askForHigh()) return {high.baud, true};
  if (answer == SpeedAnswer::kNone) {
    ApplySetupPageLineSettings(port, setup, wanted.baud);
    if (askForHigh()) return {high.baud, true};
    ApplySetupPageLineSettings(port, setup, before);
  }
  return {0, true};
}

std::string FellBackLine(const LineSpeed& wanted) {
  return "the phone did not take " + std::to_string(wanted.baud) + " baud; going on at " +
         std::to_string(LineSpeedOf(LineSpeedRole::kHighSpeed).baud);
}
