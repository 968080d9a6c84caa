#include "screenshot/keys_between_downloads.h"

#include "bfb/pause.h"

bool KeysBetweenDownloads::Run(TATCommand& port, std::string* failure) {
  const KeyPressResult pressed = port.PressKeys(keys_, timing_);
  keys_.clear();
  if (pressed.outcome != KeyPressResult::Outcome::kPressed) {
    *failure = pressed.failure;
    return false;
  }
  // A cancel seen in the wait is the session's to see when this returns.
  PauseUnlessCancelled(pump_, settleMs_);
  return true;
}
