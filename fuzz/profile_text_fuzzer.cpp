// The settings file's reader and writer on any text. The input is six fields separated by the
// byte 1F: the file's text, then the section, key and value to write, then another section and
// key whose value the write must leave alone. A write that is refused (a name or value that
// cannot stand on one line) is skipped; every other write must
//   - read back as the value written (trimmed, one pair of surrounding quotes removed),
//   - leave the other key's value as it was, unless it names the same entry,
//   - keep every other line byte for byte: at most the one key line is replaced, and at most
//     a section line and a key line are added (the last line may gain its line break).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/profile_text.h"

namespace {

std::vector<std::string_view> Fields(std::string_view input) {
  std::vector<std::string_view> fields;
  while (fields.size() < 5) {
    const std::size_t cut = input.find('\x1F');
    if (cut == std::string_view::npos) break;
    fields.push_back(input.substr(0, cut));
    input.remove_prefix(cut + 1);
  }
  fields.push_back(input);
  fields.resize(6);
  return fields;
}

// Lines with their line breaks; the last one may have none. A byte order mark at the start
// belongs to no line: it stands alone in front.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  if (text.starts_with("\xEF\xBB\xBF")) {
    lines.push_back(text.substr(0, 3));
    text.remove_prefix(3);
  }
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    const std::size_t length = nl == std::string_view::npos ? text.size() : nl + 1;
    lines.push_back(text.substr(0, length));
    text.remove_prefix(length);
  }
  return lines;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string_view Trimmed(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string ReadBack(std::string_view value) {
  value = Trimmed(value);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

// Whether `line` is a line of `key`: its text before the first "=" is the key, trimmed.
bool IsLineOfKey(std::string_view line, std::string_view key) {
  const std::size_t eq = line.find('=');
  return eq != std::string_view::npos && SameNameIgnoringCase(Trimmed(line.substr(0, eq)), key);
}

void CheckOtherLinesKept(std::string_view before, std::string_view after, std::string_view key) {
  const auto old = Lines(before);
  const auto now = Lines(after);
  std::size_t head = 0;
  while (head < old.size() && head < now.size() && old[head] == now[head]) ++head;
  std::size_t tail = 0;
  while (tail < old.size() - head && tail < now.size() - head &&
         old[old.size() - 1 - tail] == now[now.size() - 1 - tail]) {
    ++tail;
  }
  const std::size_t oldChanged = old.size() - head - tail;
  const std::size_t nowChanged = now.size() - head - tail;
  FUZZ_CHECK(oldChanged <= 1);
  FUZZ_CHECK(nowChanged <= 3);
  if (oldChanged == 1) {
    const std::string_view line = old[head];
    const bool replacedKey = IsLineOfKey(line, key);
    // A last line without a break that gets one before an added line.
    const bool gainedBreak =
        head + 1 == old.size() && line.back() != '\n' && nowChanged >= 2 &&
        now[head].substr(0, line.size()) == line &&
        (now[head].substr(line.size()) == "\n" || now[head].substr(line.size()) == "\r\n");
    FUZZ_CHECK(replacedKey || gainedBreak);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto f = Fields(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string_view text = f[0], section = f[1], key = f[2], value = f[3];
  const std::string_view otherSection = f[4], otherKey = f[5];

  const auto otherBefore = platform::ProfileTextValue(text, otherSection, otherKey);
  if (!platform::ProfileEntryProblem(section, key, value).empty()) return 0;

  const std::string written = platform::ProfileTextWithValue(text, section, key, value);
  FUZZ_CHECK(platform::ProfileTextValue(written, section, key) == ReadBack(value));
  if (!SameNameIgnoringCase(section, otherSection) || !SameNameIgnoringCase(key, otherKey)) {
    FUZZ_CHECK(platform::ProfileTextValue(written, otherSection, otherKey) == otherBefore);
  }
  CheckOtherLinesKept(text, written, key);
  return 0;
}
