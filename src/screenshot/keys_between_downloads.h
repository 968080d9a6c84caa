#pragma once
// Key presses in the middle of a stay in BFB mode, for the wait between two downloads of one
// capture (CaptureWorkflow::Run's AfterDownload): key presses are AT commands, so the phone
// leaves BFB mode, takes the keys in AT mode and enters BFB mode again, at high speed when it
// was there before. The next download then starts as the first did, from the same display
// buffer address. No log line of its own: the phone's screen changing is what shows.

#include <string>

#include "front_end/capture_view.h"
#include "front_end/setup_page.h"
#include "serial/tat_command.h"

struct KeysBetweenResult {
  bool ok = false;
  // Empty when ok: the key presses' failure (KeyPressResult's text), or the phone that would
  // not leave or go back into BFB mode.
  std::string failure;
};

// Leaves BFB mode, presses `keys` (PressKeys) and enters BFB mode again; with `highSpeed`
// the speed switch follows as in the capture. Empty keys: nothing at all is sent. Blocks for
// the exchanges, the phone's time for the keys and the pauses of BFB mode's entry (which
// handle the view's events).
KeysBetweenResult PressKeysBetweenDownloads(TATCommand& port, const SetupPage& setup,
                                            CaptureView& view, const std::string& keys,
                                            KeyTiming timing, bool highSpeed);
