#include "screenshot/keys_between_downloads.h"

#include "bfb/bfb_mode.h"

KeysBetweenResult PressKeysBetweenDownloads(TATCommand& port, const SetupPage& setup,
                                            CaptureView& view, const std::string& keys,
                                            KeyTiming timing, bool highSpeed) {
  if (keys.empty()) return {true, {}};
  if (!LeaveBfbMode(port)) return {false, "the phone did not leave BFB mode for the keys"};
  const KeyPressResult pressed = port.PressKeys(keys, timing);
  if (pressed.outcome != KeyPressResult::Outcome::kPressed) return {false, pressed.failure};
  if (!EnterBfbMode(port, setup, view) || !PingBfb(port))
    return {false, "the phone did not go back to BFB mode after the keys"};
  if (highSpeed) SwitchToHighSpeed(port, setup, view);
  return {true, {}};
}
