/*
 * Splits a pattern at its one counter into the text before it, the padding width and the text
 * after it, so that building a name later is plain concatenation and needs no printf call.
 */
#include "recording/numbered_name.h"

#include <cctype>

std::optional<NumberedName> NumberedName::Parse(const std::string& pattern) {
  NumberedName name;
  bool counter = false;
  std::string* text = &name.before_;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      *text += pattern[i];
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
      *text += '%';
      ++i;
      continue;
    }
    // "%d" or "%0Nd".
    std::size_t at = i + 1;
    int digits = 0;
    // For "%03d" this takes 3 and leaves `at` on the "d"; "%0d" and "%12d" skip it and are refused
    // by the next test.
    if (at + 2 < pattern.size() && pattern[at] == '0' && pattern[at + 1] >= '1' &&
        pattern[at + 1] <= '9') {
      digits = pattern[at + 1] - '0';
      at += 2;
    }
    if (counter || at >= pattern.size() || pattern[at] != 'd') return std::nullopt;
    counter = true;
    name.digits_ = digits;
    text = &name.after_;
    i = at;
  }
  if (!counter) return std::nullopt;
  return name;
}

std::string NumberedName::For(unsigned number) const {
  std::string digits = std::to_string(number);
  if (static_cast<int>(digits.size()) < digits_)
    digits.insert(0, static_cast<std::size_t>(digits_) - digits.size(), '0');
  return before_ + digits + after_;
}
