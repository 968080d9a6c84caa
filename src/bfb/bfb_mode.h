#pragma once
// BFB mode control: into BFB mode and out of it, the ping, the memory-access check and the
// speed frames (line_speeds.h). Whether the phone is in BFB mode is never stored; every operation
// asks the phone again.
//
// The operations are free functions. Each takes the port it talks through and, where it
// pauses or reads the setup page, the front end. They report only through their result and
// show no message of their own; the port shows its failures (open, write, read, line
// settings). They block the caller for their exchanges; the pauses handle the front end's
// events on every turn, so other handlers can run inside them. None of them looks at the
// cancel request. A reply is read with CaptureReply, so answers wait up to 100 ms only while
// the exchange time-outs are in force (after any SendAndWait).
//
// With replies read as they come (TCommPort::SetReplyDriven, the capture session's way) each
// reply is read until it is whole and nothing waits a fixed time: EnterBfbMode asks "AT" first
// (unless the port's last exchange was an AT line answered OK: TCommPort::AnsweredAt) and,
// when the phone answers, sends "at^sbfb=1" without the ping and its pause;
// SwitchToHighSpeed reads the acknowledgement without the pause; LeaveBfbMode takes an answer
// to "AT" after the leave frame as the phone back in AT mode before it pings. The frames, and
// what counts as an answer, are the same.

#include <cstdint>

class EventPump;
class SetupPage;
class TCommPort;
struct LineSpeed;

// Purges, sends the ping frame and captures one reply. True when the reply is exactly the
// ping answer; no answer, a garbled one or one with extra bytes is false.
bool PingBfb(TCommPort& port);

// A phone that has just acknowledged "at^sbfb=1" may take a while (real ones: a few hundred
// milliseconds) before it answers frames; frames sent meanwhile are lost.
inline constexpr std::uint32_t kBfbSwitchMs = 1000;

// PingBfb, and while it fails, again until kBfbSwitchMs have passed since the first ping. The
// first ping's exchange is PingBfb's; only a phone that does not answer it gets more pings.
bool PingBfbAfterSwitch(TCommPort& port);

// PingBfb; false at once when it fails. Otherwise the open-check frame (no second purge) and
// true when its reply is exactly the open-check answer: the firmware allows memory reads.
bool IsBfbOpen(TCommPort& port);
// IsBfbOpen for a phone that has just been switched: its ping is PingBfbAfterSwitch.
bool IsBfbOpenAfterSwitch(TCommPort& port);

// True at once when the phone answers the ping: it is taken to be in BFB mode already, and
// nothing else is sent. Otherwise waits 100 ms (handling events), purges, and sends the AT
// line "at^sbfb=1" with SendAndWait and 100 ms (no AT probe, echo kept). False when the reply
// holds no "ok" in any case. On an acknowledgement with the setup page's "auto" ticked, the
// port goes to the BFB entry speed (57600) with the setup page's other line settings; true either
// way, even when the device refuses the speed. True means the phone acknowledged, not that it
// answers frames yet.
bool EnterBfbMode(TCommPort& port, const SetupPage& setup, EventPump& pump);

// What the phone said to a speed frame.
enum class SpeedAnswer {
  kAccepted,  // exactly the row's accepted answer
  kRefused,   // exactly its refused answer
  kNone,      // nothing, or anything else
};

// Purges, sends `speed`'s speed frame, waits 100 ms (handling events) and captures one reply.
// Accepted: the port goes to the row's speed with the setup page's other line settings (even
// when the device refuses the speed); otherwise the port keeps its speed.
SpeedAnswer AskForSpeed(TCommPort& port, const SetupPage& setup, EventPump& pump,
                        const LineSpeed& speed);

// AskForSpeed at the high speed (115200): true when the phone accepted.
bool SwitchToHighSpeed(TCommPort& port, const SetupPage& setup, EventPump& pump);

// Purges, sends the leave frame (no answer is captured) and pings at once; the ping's purge
// drops whatever the phone sent in between. True when the ping fails: the phone has left BFB
// mode. The port keeps its speed: restoring the configured one is the caller's task.
bool LeaveBfbMode(TCommPort& port);

// "AT" with SendAndWait and 100 ms: true when the reply holds "OK", the phone in AT mode.
bool AnswersAt(TCommPort& port);
