// The window's pure rules: finding the stored port in the port list, the port name that is
// stored, and the full stop of the default error box.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "shell/message_box.h"
#include "shell/port_selection.h"

namespace {

// COMn stands at index n - 1, so COM12 is expected at 11 and COM128 at 127.
std::vector<std::string> FixedComList() {
  std::vector<std::string> entries;
  for (int n = 1; n <= 128; ++n) entries.push_back("COM" + std::to_string(n));
  return entries;
}

// The result is an index into the list, or -1 when nothing matches. An empty stored text gives
// index 0 as long as the list has entries.
TEST(WindowRules, FindStoredPort) {
  struct Row {
    const char* name;
    std::vector<std::string> entries;
    std::string stored;
    int expected;
  };
  // The longer name stands first: a plain prefix search for /dev/ttyUSB1 would stop at index 0
  // instead of 1.
  const std::vector<std::string> usb = {"/dev/ttyUSB10: USB serial B",
                                        "/dev/ttyUSB1: USB serial A"};
  const std::vector<std::string> detected = {"COM1: \\Device\\Serial0", "COM3: \\Device\\Serial2"};
  const Row rows[] = {
      {"COM12 is not COM120", FixedComList(), "COM12", 11},
      {"COM1 is the first", FixedComList(), "COM1", 0},
      {"COM128, the last", FixedComList(), "COM128", 127},
      {"detected entry by its port name", detected, "COM3", 1},
      {"a name that begins a later-sorted one", usb, "/dev/ttyUSB1", 1},
      {"the longer name", usb, "/dev/ttyUSB10", 0},
      {"empty text takes the first", usb, "", 0},
      {"not in the list", FixedComList(), "COM200", -1},
      {"case counts", FixedComList(), "com1", -1},
      {"a part of a name is no name", detected, "COM", -1},
      {"stored with its colon", detected, "COM3:", 1},
      {"empty list", {}, "COM1", -1},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(::FindStoredPort(row.entries, row.stored), row.expected) << row.name;
  }
}

// A rule from one text to another, and the texts it must give.
struct TextCase {
  const char* name;
  std::string text;
  std::string expected;
};

// The rule comes in as a plain function pointer, so a free function of this signature fits.
// EXPECT_EQ lets the later cases run after a mismatch.
void ExpectRule(std::string (*rule)(const std::string&), std::initializer_list<TextCase> cases) {
  for (const TextCase& c : cases) EXPECT_EQ(rule(c.text), c.expected) << c.name;
}

TEST(WindowRules, StoredPortName) {
  ExpectRule(::StoredPortName,
             {{"detected entry", "COM3: \\Device\\Serial2", "COM3"},
              {"bare name", "COM12", "COM12"},
              {"nothing selected", "", ""},
              {"first colon only", "/dev/pts/4: virtual phone: 2", "/dev/pts/4"}});
}

// The rows fit one comparison of the last byte with the full stop, 0x2E: '-' is 0x2D and gets
// nothing, '/' is 0x2F and gets a full stop. The 8-bit row ends in 0x9F, which has to count as
// unsigned, because as a signed char it would be negative and sort before.
TEST(WindowRules, FullStop) {
  ExpectRule(WithFullStop, {{"letter", "Cannot open", "Cannot open."},
                            {"digit", "code 7", "code 7."},
                            {"full stop already", "Done.", "Done."},
                            {"exclamation mark", "Stop!", "Stop!"},
                            {"closing bracket", "(x)", "(x)"},
                            {"minus sorts before", "a-", "a-"},
                            {"slash sorts after", "a/", "a/."},
                            {"blank", "a ", "a "},
                            {"empty", "", ""},
                            {"8-bit letter", "Gr\xc3\xb6\xc3\x9f", "Gr\xc3\xb6\xc3\x9f."}});
}

}  // namespace
