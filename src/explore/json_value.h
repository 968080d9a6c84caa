#pragma once
// Reading back the JSON this program writes (atlas.json): objects, arrays, strings (with the
// escapes JsonString writes, \uXXXX as UTF-8), numbers, true, false and null. Nothing throws:
// a text that is no JSON is a result with the place of the first problem.

#include <map>
#include <memory>
#include <string>
#include <vector>

class JsonValue {
 public:
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };

  Kind kind = Kind::kNull;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> members;

  // The member `key` of an object; a null value when there is none.
  const JsonValue& operator[](const std::string& key) const;
  bool Is(Kind k) const { return kind == k; }
};

// False with `error` set ("at character N: ...") when `text` is no single JSON value.
bool ParseJson(const std::string& text, JsonValue* value, std::string* error);
