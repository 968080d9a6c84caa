/*
 * Builds JSON by appending to strings. Each member goes through AddRaw, which escapes the key but
 * takes the value as finished JSON, so Add runs a text through JsonString first.
 */
#include "cli/json_text.h"

#include <cstdio>

std::string JsonString(std::string_view text) {
  std::string json = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        json += "\\\"";
        break;
      case '\\':
        json += "\\\\";
        break;
      case '\n':
        json += "\\n";
        break;
      case '\t':
        json += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          json += escaped;
        } else {
          json += c;
        }
    }
  }
  return json + "\"";
}

JsonObject& JsonObject::Add(std::string_view key, std::string_view text) {
  return AddRaw(key, JsonString(text));
}

JsonObject& JsonObject::Add(std::string_view key, bool value) {
  return AddRaw(key, value ? "true" : "false");
}

JsonObject& JsonObject::AddNull(std::string_view key) { return AddRaw(key, "null"); }

JsonObject& JsonObject::AddRaw(std::string_view key, std::string_view json) {
  // Text() supplies the braces, so members_ is empty exactly until the first member.
  if (!members_.empty()) members_ += ",";
  members_ += JsonString(key) + ":" + std::string(json);
  return *this;
}

std::string JsonArray(const std::vector<std::string>& values) {
  std::string json = "[";
  // A size above 1 means a value already follows the bracket.
  for (const std::string& value : values) json += (json.size() > 1 ? "," : "") + value;
  return json + "]";
}
