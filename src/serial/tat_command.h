#pragma once
// TATCommand: the AT command layer on top of the serial port object. Every operation reports
// failure by returning the lower-case text "error" and shows no message of its own.

#include <cstdint>
#include <string>

#include "serial/tcomm_port.h"

// How long each key is held and the pause after it, in tenths of a second (0-255 each).
struct KeyTiming {
  int holdTenths = 1;
  int pauseTenths = 1;
};

struct KeyPressResult {
  enum class Outcome {
    kPressed,    // the phone took the keys and has pressed them by now
    kBadKeys,    // not keys (nothing was sent): `failure` names the first bad character
    kBadTiming,  // hold or pause outside 0-255 (nothing was sent)
    kRefused,    // the phone answered ERROR to AT+CKPD
    kNoAnswer,   // no OK nor ERROR from the phone (silent, in BFB mode, or the port failed)
  };
  Outcome outcome = Outcome::kPressed;
  std::string failure;         // empty once pressed
  std::uint32_t waitedMs = 0;  // the wait after the OK for the phone to press the keys
};

// The failure text of a phone that answers ERROR to key presses.
extern const char kKeyPressesRefused[];

class TATCommand : public TCommPort {
 public:
  using TCommPort::TCommPort;

  // "AT" with 100 ms; true when the reply (after a leading "AT") has "ok" at positions 4-5.
  bool ProbeAT();
  // ProbeAT; a success counts as the probe of the next SendATCommand (as an earlier probe
  // does), so asking first costs nothing when the phone answers.
  bool ProbeATAndTrust() { return FATReady = ProbeAT(); }
  // Probes up to twice unless an earlier probe succeeded since the last open, then sends the
  // command and strips its echo. "error" when the probe fails (the command is not sent).
  std::string SendATCommand(const std::string& command, std::int32_t timeoutMs);
  // "AT+CGMM" / "AT+CGMR" answers cut out of the reply, or "error".
  std::string GetModel();
  std::string GetRevision();

  // Presses `keys` (keypad_keys.h) on the phone: checks them before anything is sent, asks
  // once per object for the keypad ("AT+CMEC=2"; an older phone answers ERROR and takes key
  // presses all the same), sends AT+CKPD="<keys>",<hold>,<pause> and, since the phone answers
  // OK before it presses them, waits until it has: presses * (hold + pause) tenths of a second
  // after the OK. No "AT" probe first: the answer to the keys says whether the phone listens.
  // Empty keys: nothing is sent. Blocks for the exchanges (each returns with its result line)
  // and that wait.
  KeyPressResult PressKeys(const std::string& keys, KeyTiming timing = {});

  bool ATReady() const { return FATReady; }

 private:
  // One command line out and its reply in, read until a result line (CR LF "OK" CR LF, or
  // "ERROR"; typed text in the echo cannot hold a CR) or `timeoutMs`, without SendAndWait's
  // pause before the first read. The port's time-outs are as before afterwards. Opens a
  // configured port.
  std::string ExchangeForResult(const std::string& command, std::uint32_t timeoutMs);

  bool FKeypadAsked = false;
};

// The cuts that GetModel and GetRevision make of a reply whose echo is gone: "error" when it
// holds no "OK"; otherwise the answer between the 3 leading and 8 trailing framing bytes (empty
// when the reply has 11 bytes or fewer). A revision keeps only what precedes its first comma,
// unless the comma is its first character.
std::string ModelFromReply(const std::string& reply);
std::string RevisionFromReply(const std::string& reply);
