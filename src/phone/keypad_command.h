#pragma once
// The phone's side of keypad control: what AT+CKPD="<keys>"[,<time>[,<pause>]] asks for. The
// phone reads the keys itself (a key character of the key table in either case, ":c" a maker's
// key, ";text;" text typed), so a host that writes them wrongly is caught here and not by its
// own rules. <time> and <pause> are tenths of a second, 0-255; left out, the phone takes its
// own defaults, kDefaultHoldTenths and kDefaultPauseTenths.

#include <optional>
#include <string>
#include <vector>

#include "phone/phone_screens.h"

namespace phone {

struct KeyBatch {
  static constexpr int kDefaultHoldTenths = 2;
  static constexpr int kDefaultPauseTenths = 3;

  // Presses in order; a maker's key is a press with key 0 (no screen uses one).
  std::vector<PhoneKey> presses;
  int holdTenths = kDefaultHoldTenths;
  int pauseTenths = kDefaultPauseTenths;
};

// `arguments` is what follows "AT+CKPD=". Nothing when the line is not a valid key command.
std::optional<KeyBatch> ParseKeyCommand(const std::string& arguments);

}  // namespace phone
