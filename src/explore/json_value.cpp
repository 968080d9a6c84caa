/*
 * Parses JSON by recursive descent over one cursor, at_, that moves forward through the text.
 * Value looks at the first character and hands over to the reader for that kind; Array and Object
 * call Value again for what they hold. A failure returns false through all the levels, with the
 * message kept in error. ParseJson gives out a value only when End finds nothing but blanks behind
 * it.
 */
#include "explore/json_value.h"

#include <cstdlib>

namespace {

class Reader {
 public:
  explicit Reader(const std::string& text) : text_(text) {}

  bool Value(JsonValue& value, int depth) {
    // The outermost value has depth 0, so 65 arrays inside each other are read and a 66th fails.
    // This bounds the recursion and with it the stack.
    if (depth > 64) return Fail("nested too deep");
    Blanks();
    if (at_ >= text_.size()) return Fail("a value expected");
    const char c = text_[at_];
    if (c == '{') return Object(value, depth);
    if (c == '[') return Array(value, depth);
    if (c == '"') {
      value.kind = JsonValue::Kind::kString;
      return String(value.text);
    }
    if (Word("true")) {
      value.kind = JsonValue::Kind::kBool;
      value.boolean = true;
      return true;
    }
    if (Word("false")) {
      value.kind = JsonValue::Kind::kBool;
      return true;
    }
    if (Word("null")) return true;
    return Number(value);
  }

  bool End() {
    Blanks();
    return at_ == text_.size() || Fail("text after the value");
  }

  std::string error;

 private:
  // Keeps the first message and returns false, so callers can return its result directly. Places
  // count from 1: at_ 0 is character 1.
  bool Fail(const std::string& what) {
    if (error.empty()) error = "at character " + std::to_string(at_ + 1) + ": " + what;
    return false;
  }

  void Blanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
      ++at_;
  }

  // The cursor moves only on a match. What follows is left to the caller: in "truex" the x is
  // reported by End or by the missing comma or bracket.
  bool Word(const char* word) {
    const std::string w(word);
    if (text_.compare(at_, w.size(), w) != 0) return false;
    at_ += w.size();
    return true;
  }

  // Blanks are skipped even when `c` is not there, so the error that follows points at the
  // character in the way.
  bool Take(char c) {
    Blanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  bool Number(JsonValue& value) {
    const char* start = text_.c_str() + at_;
    char* end = nullptr;
    value.number = std::strtod(start, &end);
    // strtod leaves `end` at `start` when it finds no number. For "12.5," it stops at the comma
    // and the cursor moves by 4.
    if (end == start) return Fail("a value expected");
    value.kind = JsonValue::Kind::kNumber;
    at_ += static_cast<std::size_t>(end - start);
    return true;
  }

  // Writes one, two or three bytes, enough for the four hex digits of an escape. 0xE9 gives C3 A9:
  // the top bits, 3, go into the first byte and the low six, 0x29, into the second.
  void Utf8(unsigned code, std::string& out) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // Starts with the cursor on the opening quote and leaves it behind the closing one.
  bool String(std::string& out) {
    ++at_;  // the opening quote
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash as the last character leaves the loop and is reported as a string without its
      // end.
      if (at_ >= text_.size()) break;
      const char e = text_[at_++];
      switch (e) {
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'r':
          out += '\r';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'u': {
          if (at_ + 4 > text_.size()) return Fail("a \\u escape cut short");
          const std::string hex = text_.substr(at_, 4);
          char* end = nullptr;
          const unsigned long code = std::strtoul(hex.c_str(), &end, 16);
          // strtoul stops at the first character that is no hex digit: "12G4" ends after two and
          // fails. The cursor has not moved yet, so the error points at the digits.
          if (end != hex.c_str() + 4) return Fail("a bad \\u escape");
          Utf8(static_cast<unsigned>(code), out);
          at_ += 4;
          break;
        }
        default:
          out += e;  // " \ /
      }
    }
    return Fail("a string without its end");
  }

  bool Array(JsonValue& value, int depth) {
    ++at_;
    value.kind = JsonValue::Kind::kArray;
    if (Take(']')) return true;
    do {
      value.items.emplace_back();
      // After a comma a value has to follow, so "[1,]" fails here at the bracket.
      if (!Value(value.items.back(), depth + 1)) return false;
    } while (Take(','));
    return Take(']') || Fail("',' or ']' expected");
  }

  bool Object(JsonValue& value, int depth) {
    ++at_;
    value.kind = JsonValue::Kind::kObject;
    if (Take('}')) return true;
    do {
      // String takes the character under the cursor for the quote, so blanks are skipped and the
      // quote checked first.
      Blanks();
      if (at_ >= text_.size() || text_[at_] != '"') return Fail("a member's name expected");
      std::string key;
      if (!String(key)) return false;
      if (!Take(':')) return Fail("':' expected");
      if (!Value(value.members[key], depth + 1)) return false;
    } while (Take(','));
    return Take('}') || Fail("',' or '}' expected");
  }

  const std::string& text_;
  std::size_t at_ = 0;
};

}  // namespace

const JsonValue& JsonValue::operator[](const std::string& key) const {
  // One shared null value that lives as long as the program, so lookups can be chained:
  // v["a"]["b"] gives null when "a" is missing or v is no object.
  static const JsonValue kNothing;
  const auto found = members.find(key);
  return found == members.end() ? kNothing : found->second;
}

bool ParseJson(const std::string& text, JsonValue* value, std::string* error) {
  Reader reader(text);
  // Parsing into a local leaves *value untouched on failure. `value` must not be null; `error` may
  // be.
  JsonValue parsed;
  if (!reader.Value(parsed, 0) || !reader.End()) {
    if (error) *error = reader.error;
    return false;
  }
  *value = std::move(parsed);
  return true;
}
