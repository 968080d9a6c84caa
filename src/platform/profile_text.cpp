/*
 * Reads and edits INI text held in memory. Both entry points split the text into lines and locate
 * the section and key by line index; a read then cuts the value out, and a write splices one new
 * line between untouched slices of the original. The line records are views into the caller's
 * text, so that text must outlive them. The writer inserts names and value exactly as given, so a
 * caller runs ProfileEntryProblem first.
 */
#include "platform/profile_text.h"

#include <cstddef>
#include <vector>

namespace platform {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Folds A to Z only, whatever the locale, so the bytes of non-ASCII letters must match exactly.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// One line of the text: where it starts, its content and its line break ("" on a last line
// without one).
struct Line {
  // Byte offset in the whole text, byte order mark included, so a write can slice the original
  // with it.
  std::size_t start = 0;
  std::string_view content;
  std::string_view lineBreak;
};

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  // A mark left in the first line would hide a "[" there from SectionName.
  std::size_t pos = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  while (pos < text.size()) {
    Line line;
    line.start = pos;
    const std::size_t nl = text.find('\n', pos);
    const std::size_t end = nl == std::string_view::npos ? text.size() : nl;
    std::size_t contentEnd = end;
    // The test against pos keeps an empty line from taking a byte of the line before. For
    // "a=1\r\n", nl is 4 and contentEnd drops to 3, giving "a=1" and a two-byte break.
    if (nl != std::string_view::npos && contentEnd > pos && text[contentEnd - 1] == '\r') {
      --contentEnd;
    }
    line.content = text.substr(pos, contentEnd - pos);
    line.lineBreak = nl == std::string_view::npos ? std::string_view{}
                                                  : text.substr(contentEnd, nl + 1 - contentEnd);
    lines.push_back(line);
    pos = nl == std::string_view::npos ? text.size() : nl + 1;
  }
  return lines;
}

std::optional<std::string_view> SectionName(std::string_view content) {
  const std::string_view t = Trim(content);
  if (!t.starts_with('[')) return std::nullopt;
  const std::size_t close = t.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  // The "[" is at 0, so close is at least 1 and the length cannot wrap. "[ Port ] x" has close 7
  // and yields "Port"; "[]" yields an empty name, not nullopt.
  return Trim(t.substr(1, close - 1));
}

struct KeyLine {
  std::string_view key;
  std::string_view value;
};

std::optional<KeyLine> ParseKeyLine(std::string_view content) {
  const std::size_t eq = content.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  // Splitting at the first "=" lets a value hold more of them: "a=b=c" is key "a", value "b=c".
  return KeyLine{Trim(content.substr(0, eq)), Trim(content.substr(eq + 1))};
}

// Where the first matching section and key sit among the lines.
struct Location {
  std::optional<std::size_t> section;       // index of the section's header line
  std::optional<std::size_t> key;           // index of the key's line
  std::optional<std::size_t> lastNonBlank;  // last non-blank line of the section
};

// One pass: headers alone matter until the section matches, then its lines up to the next header.
// Whenever section is set, lastNonBlank is set too.
Location Locate(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
  Location at;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto name = SectionName(lines[i].content);
    if (at.section) {
      if (name) break;  // the first matching section ends here
      if (Trim(lines[i].content).empty()) continue;
      // The scan goes on after the key is found. Comment lines count as non-blank, so an added key
      // lands below them but above the blank lines before the next section.
      at.lastNonBlank = i;
      if (!at.key) {
        const auto entry = ParseKeyLine(lines[i].content);
        if (entry && SameName(entry->key, key)) at.key = i;
      }
    } else if (name && SameName(*name, section)) {
      at.section = i;
      at.lastNonBlank = i;
    }
  }
  return at;
}

std::string_view PreferredBreak(const std::vector<Line>& lines) {
  for (const Line& line : lines) {
    if (!line.lineBreak.empty()) return line.lineBreak;
  }
  return "\n";
}

std::string Unquote(std::string_view value) {
  // The size check keeps a lone quote from pairing with itself. One layer goes, so ""a"" becomes
  // "a" with its inner quotes kept.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

}  // namespace

std::optional<std::string> ProfileTextValue(std::string_view text, std::string_view section,
                                            std::string_view key) {
  const std::vector<Line> lines = SplitLines(text);
  const Location at = Locate(lines, section, key);
  if (!at.key) return std::nullopt;
  // Locate sets key only for a line that ParseKeyLine accepted, so parsing it again cannot come
  // back empty.
  return Unquote(ParseKeyLine(lines[*at.key].content)->value);
}

std::string ProfileTextWithValue(std::string_view text, std::string_view section,
                                 std::string_view key, std::string_view value) {
  const std::vector<Line> lines = SplitLines(text);
  const Location at = Locate(lines, section, key);
  const std::string_view lineBreak = PreferredBreak(lines);
  std::string out;
  out.reserve(text.size() + section.size() + key.size() + value.size() + 8);

  if (at.key) {
    const Line& line = lines[*at.key];
    out.append(text.substr(0, line.start));
    // Indentation and blanks around "=" are lost: "  Baud = 9600" set to 19200 becomes
    // "Baud=19200".
    out.append(ParseKeyLine(line.content)->key).append("=").append(value);
    out.append(line.lineBreak);
    out.append(text.substr(line.start + line.content.size() + line.lineBreak.size()));
    return out;
  }

  const std::string newKey = std::string(key) + "=" + std::string(value);
  if (at.section) {
    const Line& after = lines[*at.lastNonBlank];
    // First byte after the section's last non-blank line. In "[A]\nx=1\n\n[B]\n" that is 4 + 3 + 1
    // = 8, so the new key goes above the blank line.
    const std::size_t split = after.start + after.content.size() + after.lineBreak.size();
    out.append(text.substr(0, split));
    // Without this break the new key would run on from the text's last line.
    if (after.lineBreak.empty()) out.append(lineBreak);
    out.append(newKey).append(lineBreak);
    out.append(text.substr(split));
    return out;
  }

  out.append(text);
  // A text that is empty or just a mark has no lines, so the header follows directly.
  if (!lines.empty() && lines.back().lineBreak.empty()) out.append(lineBreak);
  out.append("[").append(section).append("]").append(lineBreak);
  out.append(newKey).append(lineBreak);
  return out;
}

std::string ProfileEntryProblem(std::string_view section, std::string_view key,
                                std::string_view value) {
  const auto breaksLine = [](std::string_view s) {
    // The explicit length 3 keeps the NUL in the set; a plain literal would end before it.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
  };
  // Reading trims names, so one with blank edges would not be found again.
  const auto badName = [](std::string_view s) { return s.empty() || Trim(s).size() != s.size(); };
  if (breaksLine(section) || badName(section) || section.find(']') != std::string_view::npos) {
    return "invalid section name";
  }
  // A leading "[" is refused even without "]", because the value could supply it: "[x" with "1]"
  // gives "[x=1]", which reads as a header.
  if (breaksLine(key) || badName(key) || key.find('=') != std::string_view::npos ||
      key.starts_with('[')) {
    return "invalid key name";
  }
  if (breaksLine(value)) return "value holds a line break or a NUL";
  return {};
}

}  // namespace platform
