/*
 * Builds JSON as text: the Add forms all end in AddRaw, which quotes the key and sets a comma
 * before each member but the first. A repeated key is not noticed.
 */
#include "cli/json_text.h"

#include <cstdio>

JsonObject& JsonObject::Add(std::string_view key, std::string_view text) {
  return AddRaw(key, JsonString(text));
}

JsonObject& JsonObject::Add(std::string_view key, bool value) {
  return AddRaw(key, value ? "true" : "false");
}

JsonObject& JsonObject::AddNull(std::string_view key) { return AddRaw(key, "null"); }

JsonObject& JsonObject::AddRaw(std::string_view key, std::string_view json) {
  if (!members_.empty()) members_ += ",";
  members_ += JsonString(key) + ":" + std::string(json);
  return *this;
}

std::string JsonArray(const std::vector<std::string>& values) {
  std::string json = "[";
  // The text starts as "[", so a size above 1 means a value is already in: "1" and "2" give [1,2].
  for (const std::string& value : values) json += (json.size() > 1 ? "," : "") + value;
  return json + "]";
}
