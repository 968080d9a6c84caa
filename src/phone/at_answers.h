#pragma once
// What the phone answers to one AT command line in AT mode, byte for byte:
//   echo (unless switched off): the command as received, CR
//   answer (queries only):      CR LF, text, CR LF
//   result:                     CR LF, "OK" or "ERROR", CR LF
// Known commands, in any case: "AT", "AT+CGMM" (the model), "AT+CGMR" (the revision) and
// "AT^SBFB=1" (OK and then BFB mode, or ERROR when the phone is told to refuse). A phone with
// a keypad also knows "AT+CMEC=2" (OK) and AT+CKPD="<keys>"[,<time>[,<pause>]] (OK, and the
// keys to press after it; ERROR for keys it cannot read), unless it is told to refuse keypad
// control. Every other line is answered "ERROR".

#include <optional>
#include <string>

#include "phone/keypad_command.h"

namespace phone {

struct AtAnswer {
  std::string reply;
  bool enterBfb = false;
  std::optional<KeyBatch> keys;  // to press once the reply is out
};

struct AtIdentity {
  std::string model;
  std::string revision;
  bool echo = true;
  bool refuseBfb = false;
  bool keypad = false;
  bool refuseKeypad = false;
};

AtAnswer AnswerAtCommand(const std::string& command, const AtIdentity& identity);

}  // namespace phone
