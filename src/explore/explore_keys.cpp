/*
 * Judges and normalises the list of keys to explore with. ExploreKeysProblem works on the
 * upper-case list from ExploreKeysAsNamed, stops at the first key it refuses and returns an empty
 * string when none is. DialsAtIdle stands apart: the list is not checked against it.
 */
#include "explore/explore_keys.h"

#include <cctype>
#include <string_view>

#include "serial/keypad_keys.h"

namespace {

struct NeverPressed {
  char key;
  const char* why;
};

constexpr NeverPressed kNeverPressed[] = {
    {'S', "S (send): it starts a call"},
    {'P', "P (power): it switches the phone off"},
    {'L', "L: it locks the keypad"},
    {'R', "R (recall): it redials"},
};

}  // namespace

std::string ExploreKeysAsNamed(const std::string& keys) {
  std::string named;
  // toupper is undefined for most negative values, which a plain char above 127 can have; hence
  // the cast.
  for (const char key : keys)
    named += static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
  return named;
}

std::string ExploreKeysProblem(const std::string& keys) {
  if (keys.empty()) return "--keys needs at least one key";
  const std::string named = ExploreKeysAsNamed(keys);
  for (std::size_t i = 0; i < named.size(); ++i) {
    const char key = named[i];
    for (const NeverPressed& never : kNeverPressed)
      if (key == never.key) return std::string("--keys may not hold ") + never.why;
    if (key == ':' || key == ';' || !CheckKeys(std::string(1, key)).valid)
      return std::string("--keys takes single keys: '") + keys[i] + "' is none";
    if (key == 'W') return "--keys may not hold W: it is a pause, not a key";
    // find gives the first position, so "Mm", named "MM", fails at index 1 because find answers 0.
    if (named.find(key) != i) return std::string("--keys names ") + key + " twice";
  }
  return {};
}

bool DialsAtIdle(char key) { return (key >= '0' && key <= '9') || key == '*' || key == '#'; }
