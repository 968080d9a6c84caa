#pragma once
// The switch of BFB mode to a faster line after the memory check: the high speed (115200) as
// every capture asks for it, or a faster line a request names, with the way back to the high
// speed when the phone or the cable does not take it. The phone is never left at a speed the
// port is not at, as far as the phone answers at all.

#include <cstdint>
#include <string>

class EventPump;
class SetupPage;
class TCommPort;
struct LineSpeed;

struct HighSpeedResult {
  std::int32_t baudRate = 0;  // the speed BFB mode goes on at; 0: the phone kept its speed
  bool fellBack = false;      // a faster line was asked for and not reached
};

// `wanted` a row with a speed frame. The high speed: AskForSpeed once, nothing more (as every
// capture always switched). A faster line: AskForSpeed; accepted and a ping answered at the
// new speed, done. Otherwise back to the high speed: asked for it at the new speed first when
// the phone accepted (it listens there), then at the speed before, and, when the fast frame
// got no answer (its acknowledgement may have been lost), at the fast speed too; the port
// ends at the speed the phone took, or at the speed before when none was taken.
HighSpeedResult SwitchToHighSpeed(TCommPort& port, const SetupPage& setup, EventPump& pump,
                                  const LineSpeed& wanted);

// The log line when a faster line was not reached: "the phone did not take 460800 baud; going
// on at 115200".
std::string FellBackLine(const LineSpeed& wanted);
