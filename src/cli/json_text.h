#pragma once
// The --json output of the commands: one JSON object or array on standard output, written with
// these few pieces. Texts must be UTF-8 (the phone's own texts are converted first); the keys
// of each command are documented in the man page and stay as they are.

#include <string>
#include <string_view>
#include <vector>

#include "screenshot/report_text.h"  // JsonString

// An object built key by key, in the order of the calls.
class JsonObject {
 public:
  JsonObject& Add(std::string_view key, std::string_view text);  // a string
  JsonObject& Add(std::string_view key, const char* text) {
    return Add(key, std::string_view(text));
  }
  JsonObject& Add(std::string_view key, bool value);
  JsonObject& AddNull(std::string_view key);
  // `json` as it is: a number, an object or an array already written.
  JsonObject& AddRaw(std::string_view key, std::string_view json);
  std::string Text() const { return "{" + members_ + "}"; }

 private:
  std::string members_;
};

// The values, each already JSON, as an array.
std::string JsonArray(const std::vector<std::string>& values);
