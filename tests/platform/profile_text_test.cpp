// The INI text rules without a file: which line a read finds, and what a write changes.

#include "platform/profile_text.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

namespace {

using platform::ProfileEntryProblem;
using platform::ProfileTextValue;
using platform::ProfileTextWithValue;

// A test name made of the case's description.
std::string NameOf(const char* what) {
  // GoogleTest accepts only letters, digits and underscores in a generated name, so each other
  // byte becomes '_': "CRLF line" gives "CRLF_line". Names must also be unique within a suite, so
  // two descriptions may not differ in punctuation alone.
  std::string name;
  for (const char* c = what; *c != '\0'; ++c) {
    // isalnum is undefined for a negative argument, which a plain char may be, hence the cast.
    name.push_back(std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_');
  }
  return name;
}

// A literal with the NUL bytes inside it.
template <std::size_t N>
std::string Bytes(const char (&literal)[N]) {
  // N counts the NUL that ends the literal, so N - 1 drops that one and keeps those inside:
  // Bytes("n\0l") has three bytes. Building the string from a bare pointer would stop at the first
  // NUL and leave just "n".
  return std::string(literal, N - 1);
}

struct ReadCase {
  const char* what;
  std::string text;
  std::string section;
  std::string key;
  // nullopt says the key was not found, while "" says it was found with an empty value; the two
  // must stay apart.
  std::optional<std::string> expected;
};

class ProfileTextRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ProfileTextRead, FindsTheValue) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(ProfileTextValue(c.text, c.section, c.key), c.expected) << c.what;
}

// The search ends with the first section of the wanted name: in "[A]\nx=1\n[A]\nk=2\n" the key k
// is not found, though the second [A] has it. The noise row puts 1 << 20 = 1048576 characters on
// one line, which a reader with a small fixed line buffer would not get past correctly.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileTextRead,
    testing::Values(
        ReadCase{"plain", "[Application]\nTop=100\n", "Application", "Top", "100"},
        ReadCase{"names ignore case", "[application]\nTOP=7\n", "APPLICATION", "top", "7"},
        ReadCase{"lines and names trimmed", "  [ COM Port ]  \n\t BaudRate \t=  5 \r\n", "COM Port",
                 "BaudRate", "5"},
        ReadCase{"CRLF line", "[A]\r\nk=v\r\n", "A", "k", "v"},
        ReadCase{"no final line break", "[A]\nk=last", "A", "k", "last"},
        ReadCase{"value keeps inner blanks and '='", "[A]\nk= a = b \n", "A", "k", "a = b"},
        ReadCase{"empty value is a value", "[A]\nk=\n", "A", "k", ""},
        ReadCase{"double quotes stripped", "[A]\nk=\"COM1\"\n", "A", "k", "COM1"},
        ReadCase{"single quotes stripped", "[A]\nk='x y'\n", "A", "k", "x y"},
        ReadCase{"only one pair stripped", "[A]\nk=\"\"x\"\"\n", "A", "k", "\"x\""},
        ReadCase{"unmatched quotes kept", "[A]\nk=\"x'\n", "A", "k", "\"x'"},
        ReadCase{"a lone quote kept", "[A]\nk=\"\n", "A", "k", "\""},
        ReadCase{"first key wins", "[A]\nk=1\nK=2\n", "A", "k", "1"},
        ReadCase{"first section wins", "[A]\nk=1\n[a]\nk=2\n", "A", "k", "1"},
        ReadCase{"a key only in a later duplicate section is not seen", "[A]\nx=1\n[A]\nk=2\n", "A",
                 "k", std::nullopt},
        ReadCase{"key of another section not seen", "[A]\nj=1\n[B]\nk=2\n", "A", "k", std::nullopt},
        ReadCase{"key before any section not seen", "k=1\n[A]\n", "A", "k", std::nullopt},
        ReadCase{"missing section", "[B]\nk=1\n", "A", "k", std::nullopt},
        ReadCase{"line without '=' is no key", "[A]\nk\nk=2\n", "A", "k", "2"},
        ReadCase{"section header text after ']' ignored", "[A] ; note\nk=3\n", "A", "k", "3"},
        ReadCase{"'[' without ']' is no header", "[A\nk=1\n", "A", "k", std::nullopt},
        ReadCase{"byte order mark before the first header", "\xEF\xBB\xBF[A]\nk=1\n", "A", "k",
                 "1"},
        ReadCase{"NUL bytes and garbage around", Bytes("\x01\xFF\0\n[A]\n\0\0=\x80\nk=9\n"), "A",
                 "k", "9"},
        ReadCase{"very long line before the key",
                 "[A]\nnoise=" + std::string(1 << 20, 'x') + "\nk=ok\n", "A", "k", "ok"},
        ReadCase{"empty text", "", "A", "k", std::nullopt}),
    [](const testing::TestParamInfo<ReadCase>& info) { return NameOf(info.param.what); });

// Both before and after hold the whole text, so a row also fails when a write disturbs a
// neighbouring line, a comment or a line break.
struct WriteCase {
  const char* what;
  std::string before;
  std::string section;
  std::string key;
  std::string value;
  std::string after;
};

class ProfileTextWrite : public testing::TestWithParam<WriteCase> {};

TEST_P(ProfileTextWrite, ChangesOnlyTheKey) {
  const WriteCase& c = GetParam();
  EXPECT_EQ(ProfileTextWithValue(c.before, c.section, c.key, c.value), c.after) << c.what;
}

// A replaced line is rebuilt with the key as the file spells it but without the old indentation
// and blanks: "  TOP = 5" becomes "TOP=6". Added lines take the file's own line break, and an
// unfinished last line is completed first, so "[A]\r\nx=1" gets its "\r\n" before "[B]\r\nk=v\r\n"
// follows.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileTextWrite,
    testing::Values(WriteCase{"empty text gets section and key", "", "Application", "Top", "100",
                              "[Application]\nTop=100\n"},
                    WriteCase{"value replaced, neighbours kept byte for byte",
                              "; hand-written\n[A]\n  x = 1 \nk=old\n\ty=2\n", "A", "k", "new",
                              "; hand-written\n[A]\n  x = 1 \nk=new\n\ty=2\n"},
                    WriteCase{"key keeps its spelling in the file", "[a]\n  TOP = 5\n", "A", "top",
                              "6", "[a]\nTOP=6\n"},
                    WriteCase{"CRLF kept on the replaced line and the others",
                              "[A]\r\nk=1\r\nz=2\r\n", "A", "k", "3", "[A]\r\nk=3\r\nz=2\r\n"},
                    WriteCase{"missing key after the section's last line, before blank lines",
                              "[A]\nx=1\n\n[B]\ny=2\n", "A", "k", "v",
                              "[A]\nx=1\nk=v\n\n[B]\ny=2\n"},
                    WriteCase{"missing key into an empty section", "[A]\n[B]\n", "A", "k", "v",
                              "[A]\nk=v\n[B]\n"},
                    WriteCase{"missing key uses the file's CRLF", "[A]\r\nx=1\r\n", "A", "k", "v",
                              "[A]\r\nx=1\r\nk=v\r\n"},
                    WriteCase{"missing key after a last line without break", "[A]\nx=1", "A", "k",
                              "v", "[A]\nx=1\nk=v\n"},
                    WriteCase{"missing section at the end", "[A]\nx=1\n", "B", "k", "v",
                              "[A]\nx=1\n[B]\nk=v\n"},
                    WriteCase{"missing section after a last line without break", "[A]\r\nx=1", "B",
                              "k", "v", "[A]\r\nx=1\r\n[B]\r\nk=v\r\n"},
                    WriteCase{"only the first duplicate key changes", "[A]\nk=1\nk=2\n", "A", "K",
                              "3", "[A]\nk=3\nk=2\n"},
                    WriteCase{"only the first duplicate section gets the key",
                              "[A]\nx=1\n[A]\nk=2\n", "A", "k", "3", "[A]\nx=1\nk=3\n[A]\nk=2\n"},
                    WriteCase{"garbage and NULs survive", Bytes("\xFF\0junk\n[A]\nk=1\n\x01\x02"),
                              "A", "k", "2", Bytes("\xFF\0junk\n[A]\nk=2\n\x01\x02")},
                    WriteCase{"byte order mark kept", "\xEF\xBB\xBF[A]\nk=1\n", "A", "k", "2",
                              "\xEF\xBB\xBF[A]\nk=2\n"}),
    [](const testing::TestParamInfo<WriteCase>& info) { return NameOf(info.param.what); });

// Each result feeds the next write, so later writes meet a section that an earlier one made: the
// first appends [COM Port] after [Other], the second adds BaudRate below COMPortNumber.
TEST(ProfileTextWrite, WhatIsWrittenReadsBack) {
  std::string text = "[Other]\nq=1\n";
  text = ProfileTextWithValue(text, "COM Port", "COMPortNumber", "/dev/ttyUSB0");
  text = ProfileTextWithValue(text, "COM Port", "BaudRate", "-1");
  // These names differ from the earlier ones in case alone, so the value must be replaced in
  // place; a case-sensitive match would add a second section.
  text = ProfileTextWithValue(text, "com port", "comportnumber", "COM3");
  EXPECT_EQ(ProfileTextValue(text, "COM Port", "COMPortNumber"), "COM3");
  EXPECT_EQ(ProfileTextValue(text, "COM Port", "BaudRate"), "-1");
  EXPECT_EQ(ProfileTextValue(text, "Other", "q"), "1");
  // A read stops at the first match and would miss a duplicate further down; comparing the full
  // text shows there is none.
  EXPECT_EQ(text, "[Other]\nq=1\n[COM Port]\nCOMPortNumber=COM3\nBaudRate=-1\n");
}

// An empty result means the entry may be written. A refusal is any other text, whose wording is
// left open here.
TEST(ProfileEntryProblem, RefusesWhatWouldBreakTheLine) {
  EXPECT_EQ(ProfileEntryProblem("COM Port", "BaudRate", "7"), "");
  EXPECT_EQ(ProfileEntryProblem("A", "k", ""), "");
  EXPECT_EQ(ProfileEntryProblem("A", "k", "[x]=y"), "");  // only a line break could harm a value

  // Written out, such parts would change how the file reads. A line break starts a new line, and
  // '=' in the key moves the split, so "k=j" with "v" would read as k with the value "j=v". Blanks
  // at the ends of a name are trimmed on reading, and "[k]=v" would count as a header.
  const struct {
    std::string section, key, value;
  } refused[] = {
      {"A", "k", "two\nlines"}, {"A", "k", "cr\r"}, {"A", "k", Bytes("n\0l")}, {"A]", "k", "v"},
      {"A\n", "k", "v"},        {"", "k", "v"},     {" A", "k", "v"},          {"A", "k=j", "v"},
      {"A", "", "v"},           {"A", "k ", "v"},   {"A", "[k]", "v"},         {"A", "k\n", "v"},
  };
  for (const auto& r : refused) {
    EXPECT_NE(ProfileEntryProblem(r.section, r.key, r.value), "")
        << "[" << r.section << "] " << r.key << "=" << r.value;
  }
}

}  // namespace
