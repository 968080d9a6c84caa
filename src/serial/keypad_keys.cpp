/*
 * Checks a key string in one walk from left to right and counts the presses it stands for.
 * CheckKeys takes single keys, colon pairs and text between semicolons; the first bad character
 * ends the walk with a message from Refused and a count of 0.
 */
#include "serial/keypad_keys.h"

#include <cctype>
#include <cstdio>
#include <string_view>

const char kKeysHelp[] =
    "keys are 0-9 * # % @ < > ^ [ ] and the letters A-F L M P-Y in either case, "
    ":c for the maker's key c, ;text; to type text";

namespace {

constexpr std::string_view kSingleKeys = "0123456789*#%@<>^[]ABCDEFLMPQRSTUVWXY";

bool IsSingleKey(char c) {
  // The list holds capitals only, so c is raised first; toupper needs the unsigned cast because
  // other negative values are undefined.
  return kSingleKeys.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c)))) !=
         std::string_view::npos;
}

bool Printable(char c) { return std::isprint(static_cast<unsigned char>(c)) != 0; }

// The character as the message shows it: itself, or its code when it does not print.
std::string Shown(char c) {
  if (Printable(c)) return std::string("\"") + c + "\"";
  char code[8];
  std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned char>(c));
  return code;
}

KeysCheck Refused(const std::string& what, std::size_t at) {
  return {false, what + " at position " + std::to_string(at + 1) + " (" + kKeysHelp + ")", 0};
}

}  // namespace

KeysCheck CheckKeys(const std::string& keys) {
  KeysCheck check{true, {}, 0};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const char c = keys[i];
    if (c == ':') {
      if (i + 1 >= keys.size()) return Refused("\":\" without the maker's key after it", i);
      if (!Printable(keys[i + 1]) || keys[i + 1] == '"')
        return Refused(Shown(keys[i + 1]) + " is not a maker's key", i + 1);
      // The key is consumed here, so in ":;" the semicolon opens no text.
      ++i;
      ++check.presses;
    } else if (c == ';') {
      const std::size_t end = keys.find(';', i + 1);
      if (end == std::string::npos) return Refused("text without its closing \";\"", i);
      for (std::size_t t = i + 1; t < end; ++t)
        if (!Printable(keys[t]) || keys[t] == '"')
          return Refused(Shown(keys[t]) + " cannot be typed", t);
      // For ";ab;" at i = 0, end is 3 and 2 presses are added; ";;" adds none.
      check.presses += end - i - 1;
      // Stopping on the closing semicolon lets the loop step past it, so it does not open another
      // text.
      i = end;
    } else if (IsSingleKey(c)) {
      ++check.presses;
    } else {
      return Refused(Shown(c) + " is not a key", i);
    }
  }
  return check;
}
