/*
 * Presses a given sequence of keys on the phone, without taking a picture. ReadKeysOperand checks
 * the sequence while the command line is read, so bad keys are refused before RunKeys opens the
 * port.
 */
#include <cstdio>
#include <string>

#include "bfb/line_speeds.h"
#include "cli/cli_front_end.h"
#include "cli/commands.h"
#include "cli/option_readers.h"
#include "cli/port_setup.h"
#include "screenshot/capture_session.h"
#include "serial/keypad_keys.h"
#include "serial/tat_command.h"

int RunKeys(const CliRequest& request, const CliContext&) {
  CliFrontEnd ui(stderr, nullptr, false, request.quiet);
  CaptureSession session(CaptureRequestFor(request), ui, ui);
  if (const int status = OpenSession(session, ui, "keys failed: ")) return status;
  TATCommand& port = session.Port();
  // A run that asked for a faster line may have left the phone in BFB mode at it.
  if (request.highSpeed != LineSpeedOf(LineSpeedRole::kHighSpeed).baud)
    session.ReturnStrandedPhoneToAtMode();

  const KeyPressResult result = session.PressKeys(request.keys, request.keyTiming);
  // Closed before the outcome is looked at, so the port is released on success and failure alike.
  port.ClosePort();
  if (result.outcome != KeyPressResult::Outcome::kPressed) {
    ui.Warn("tarnvik-cli: " + result.failure);
    // Keys or timing that cannot be used count as a usage error; other outcomes count as a failed
    // run.
    return result.outcome == KeyPressResult::Outcome::kBadKeys ||
                   result.outcome == KeyPressResult::Outcome::kBadTiming
               ? kExitUsage
               : kExitFailed;
  }
  ui.Say("keys pressed: " + request.keys);
  return kExitOk;
}

void ReadKeysOperand(const GivenOptions& given, CliRequest& request) {
  request.keys = given.Operand();
  // Returns at once, so CheckKeys never sees an empty sequence.
  if (request.keys.empty()) return Refuse(request, "keys needs the KEYS to press");
  if (const KeysCheck check = CheckKeys(request.keys); !check.valid) Refuse(request, check.error);
}
