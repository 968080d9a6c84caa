#pragma once
// The command line of tarnvik-phone: every option of the in-process phone, plus --dump,
// --help and --version. See HelpText() for the options; the man page says the same.

#include <string>
#include <vector>

#include "phone/virtual_phone.h"

namespace phone {

struct PhoneCommandLine {
  PhoneOptions options;  // announce is on unless --no-announce
  std::string dumpFile;
  std::string replayFile;  // not empty: play this recorded session back instead
  bool help = false;
  bool version = false;
  std::string error;  // not empty: bad usage, and what was wrong
};

// `arguments` without the program name. Accepts "--option value" and "--option=value".
PhoneCommandLine ParsePhoneCommandLine(const std::vector<std::string>& arguments);

std::string HelpText();

}  // namespace phone
