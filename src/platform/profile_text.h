#pragma once
// The text of an INI file as the private-profile functions see it, without any file access.
//
// A line's text is what lies between line breaks ("\n", with a "\r" before it belonging to
// the break), trimmed of blanks, tabs and stray "\r". A line whose text starts with "[" and
// holds a "]" opens a section named by what lies between them (trimmed). Inside a section a
// line with "=" is a key (the trimmed text before the first "=") and its value (the trimmed
// text after it); any other line is kept but means nothing. Lines before the first section
// mean nothing either. Section and key names match without regard to ASCII case, and only
// the first matching section and, inside it, the first matching key count. A UTF-8 byte
// order mark at the very start is not part of the first line.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The value of `key` in `section` with one pair of surrounding double or single quotes
// removed; nullopt when the section or the key is missing.
std::optional<std::string> ProfileTextValue(std::string_view text, std::string_view section,
                                            std::string_view key);

// `text` with `key` in `section` set to `value`. The first matching key line becomes
// "<key as spelled in the file>=<value>" with its own line break; a missing key is added after
// the last non-blank line of the first matching section; a missing section is added, with the
// key, at the end of the text. Every other line stays byte for byte. Added lines end with the
// text's first line break ("\r\n" or "\n"; "\n" for a text without one); a last line without
// a break gets one before anything is added after it.
std::string ProfileTextWithValue(std::string_view text, std::string_view section,
                                 std::string_view key, std::string_view value);

// Why `section`, `key` and `value` cannot be written as one line of the file (a line break or
// a NUL anywhere, a "]" in the section, a "=" in the key, an empty or blank-edged name), or
// the empty text when they can.
std::string ProfileEntryProblem(std::string_view section, std::string_view key,
                                std::string_view value);

}  // namespace platform
