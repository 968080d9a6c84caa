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
  // Probes up to twice unless an earlier probe succeeded since the last open, then sends the
  // command and strips its echo. "error" when the probe fails (the command is not sent).
  std::string SendATCommand(const std::string& command, std::int32_t timeoutMs);
  // "AT+CGMM" / "AT+CGMR" answers cut out of the reply, or "error".
  std::string GetModel();
  std::string GetRevision();

  bool ATReady() const { return FATReady; }
};
