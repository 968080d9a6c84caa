#pragma once
// ProfileFile: an INI settings file with the behaviour of the Windows private-profile
// functions. Section and key names match without regard to case; lines are trimmed; the first
// matching section and key win; one pair of surrounding quotes is stripped on read. A write
// replaces the value of the first matching key, or adds the key at the end of its section, or
// adds the section at the end of the file; every other line stays byte for byte. Every call
// reads the file afresh; nothing is cached and the file is never held open. A write replaces
// the file atomically (temporary file in the same folder, flush, rename) and keeps its mode and,
// where the writer may set it, its owner; a file the writer may not write is never replaced.
//
// Given a SettingsLocation, a file that does not exist reads as the installed defaults file,
// and its first write starts from the defaults' text (and creates the folder when asked to).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/settings_location.h"

namespace platform {

class ProfileFile {
 public:
  explicit ProfileFile(std::string path) : where_(std::move(path)) {}
  explicit ProfileFile(SettingsLocation where) : where_(std::move(where)) {}
  const std::string& Path() const { return where_.file; }

  // The raw value text, or nullopt when the file, section or key is missing.
  std::optional<std::string> ReadValue(const std::string& section, const std::string& key) const;

  // Typed reads with the settings file's value forms; `fallback` when missing or malformed.
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& fallback) const;
  std::int32_t ReadInteger(const std::string& section, const std::string& key,
                           std::int32_t fallback) const;
  bool ReadBool(const std::string& section, const std::string& key, bool fallback) const;

  // Writes one key. On failure returns false and, when `error` is given, sets it to a text
  // that names the file and the system's reason.
  bool WriteString(const std::string& section, const std::string& key, const std::string& value,
                   std::string* error = nullptr) const;
  bool WriteInteger(const std::string& section, const std::string& key, std::int32_t value,
                    std::string* error = nullptr) const;
  bool WriteBool(const std::string& section, const std::string& key, bool value,
                 std::string* error = nullptr) const;

 private:
  // The file's text, or the defaults' text while the file does not exist: 0, or the reason.
  int ReadText(std::string& text) const;

  SettingsLocation where_;
};

// The integer value form: optional leading blanks and sign, then decimal digits; or
// hexadecimal digits after "0x", "x" or "$" (either case). nullopt for an empty value, any
// other text, or a value outside the 32-bit range.
std::optional<std::int32_t> ParseProfileInteger(const std::string& text);

}  // namespace platform
