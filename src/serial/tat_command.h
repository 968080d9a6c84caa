#pragma once
// TATCommand: the AT command layer on top of the serial port object. Every operation reports
// failure by returning the lower-case text "error" and shows no message of its own.

#include <string>

#include "serial/tcomm_port.h"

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

  bool ATReady() const { return FATReady; }
};

// The cuts that GetModel and GetRevision make of a reply whose echo is gone: "error" when it
// holds no "OK"; otherwise the answer between the 3 leading and 8 trailing framing bytes (empty
// when the reply has 11 bytes or fewer). A revision keeps only what precedes its first comma,
// unless the comma is its first character.
std::string ModelFromReply(const std::string& reply);
std::string RevisionFromReply(const std::string& reply);
