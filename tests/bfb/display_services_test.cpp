// The display queries against the virtual phone and a settings file of the test's own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bfb/display_services.h"
#include "phone_line.h"
#include "pty_pair.h"
#include "scripted_peer.h"

namespace {

using protocol_testing::PhoneLine;
using Lines = std::vector<std::string>;

// A settings file path of its own, removed at the end.
class SettingsFile {
 public:
  // mkstemp creates the file and writes the chosen name over the X's in place, so the path is
  // taken from the pattern after the call. The descriptor is closed at once because everything
  // else works by path.
  SettingsFile() {
    std::string pattern = ::testing::TempDir() + "tarnvik-display-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd >= 0) close(fd);
    path_ = pattern;
  }
  ~SettingsFile() { std::remove(path_.c_str()); }
  const std::string& Path() const { return path_; }
  // Opening the stream empties the file, so nothing of an earlier case remains. The temporary
  // stream closes at the end of the statement, which puts the content on disk before the next
  // query reads it.
  void Write(const std::string& content) const { std::ofstream(path_) << content; }
  // Lets a test go on without a settings file. The destructor's later attempt to remove the same
  // path then fails, and its result is ignored.
  void Remove() const { std::remove(path_.c_str()); }

 private:
  std::string path_;
};

phone::PhoneOptions InBfbMode(std::uint8_t displayType = 0x22) {
  phone::PhoneOptions options;
  options.startBfb = true;
  options.displayType = displayType;
  return options;
}

TEST(QueryDisplayType, LooksTheCodeUpInTheSettingsFileAtEveryCall) {
  const std::string unknown22 = "Unknown Display Typ: 22 add this value to INI File";
  struct Case {
    const char* file;  // nullptr: no settings file at all
    std::int32_t expected;
    Lines messages;
  };
  // The key is the display code in hex digits, 22 for 0x22. The value may be decimal or
  // hexadecimal (0x1000 is 4096) and the section name matches in either case. A missing key, a
  // value that is no number, or the right key in another section gives -1 and the message.
  const Case cases[] = {
      {"[Display Typ]\n22=4096\n", 4096, {}},
      {"[Application]\nFirstStart=0\n[display typ]\n21=256\n22=0x1000\n", 4096, {}},
      {"[Display Typ]\n21=256\n", -1, {unknown22}},
      {"[Display Typ]\n22=many\n", -1, {unknown22}},
      {"[Screenshot]\n22=4096\n", -1, {unknown22}},
      {nullptr, -1, {unknown22}},
  };
  PhoneLine line(InBfbMode(0x22));
  ASSERT_TRUE(line.Started());
  SettingsFile settings;
  line.ui.settingsFilePath = settings.Path();
  // One phone for every case: the file is read afresh at each call, never cached.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "no file");
    c.file ? settings.Write(c.file) : settings.Remove();
    // The same front end serves all cases, so messages of the case before would otherwise count
    // for this one.
    line.ui.messages.clear();
    EXPECT_EQ(QueryDisplayType(line.port, line.ui, line.ui), c.expected);
    EXPECT_EQ(line.ui.messages, c.messages);
  }
  // The request alone each time: no ping, nothing else.
  EXPECT_EQ(line.HeardUpTo("05010414"), Lines(std::size(cases), "RX 05010414"));
}

TEST(QueryDisplayType, HighCodesAndShortAnswers) {
  SettingsFile settings;
  // 65536 does not fit in 16 bits, so a result cut to that width would come back as 0.
  settings.Write("[Display Typ]\nA3=65536\n0A=2\n");
  {
    PhoneLine line(InBfbMode(0xA3));
    ASSERT_TRUE(line.Started());
    line.ui.settingsFilePath = settings.Path();
    EXPECT_EQ(QueryDisplayType(line.port, line.ui, line.ui), 65536);
    EXPECT_EQ(line.ui.AllMessages(), Lines{});
  }
  {
    PhoneLine line(InBfbMode(0x0A));  // a leading zero digit is part of the key
    ASSERT_TRUE(line.Started());
    line.ui.settingsFilePath = settings.Path();
    EXPECT_EQ(QueryDisplayType(line.port, line.ui, line.ui), 2);
  }
  {
    // The file does have an entry for 0A, so the -1 here comes from the short answer and not from
    // a failed lookup.
    phone::PhoneOptions options = InBfbMode(0x0A);
    options.faults.shortEvery = 1;  // four bytes: no code at byte 4
    PhoneLine line(options);
    ASSERT_TRUE(line.Started());
    line.ui.settingsFilePath = settings.Path();
    EXPECT_EQ(QueryDisplayType(line.port, line.ui, line.ui), -1);
    EXPECT_EQ(line.ui.messages, Lines{"Unknown Display Typ: no display type in the answer"});
  }
}

TEST(QueryDisplayBufferAddress, OnlyAnAnswerOfExactlyEightBytesCarriesTheAddress) {
  struct Case {
    const char* name;
    unsigned shortEvery, strayEvery;
    // 0 means that no address was obtained. No message goes with it, so the caller has to check
    // the value.
    std::uint32_t expected;
  };
  const Case cases[] = {
      {"8 bytes", 0, 0, 1193046},
      {"7 bytes", 1, 0, 0},
      {"9 bytes", 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    phone::PhoneOptions options = InBfbMode();
    // 0x123456 is the 1193046 expected from the full answer.
    options.bufferAddress = 0x123456;
    options.faults.shortEvery = c.shortEvery;
    options.faults.strayEvery = c.strayEvery;
    PhoneLine line(options);
    ASSERT_TRUE(line.Started());
    EXPECT_EQ(QueryDisplayBufferAddress(line.port), c.expected);
    EXPECT_EQ(line.ui.AllMessages(), Lines{});
    EXPECT_EQ(line.HeardUpTo("05010407"), Lines{"RX 05010407"});
  }
}

TEST(QueryDisplayBufferAddress, TheEighthByteIsNoPartOfTheAddress) {
  testing_support::PtyPair pty;
  // The address bytes 56 34 12 come lowest first and make 0x123456, or 1193046. Were the eighth
  // byte counted as well, the result would be 0x9A123456. The explicit lengths keep the zero byte
  // in the answer from ending the string early.
  testing_support::ScriptedPeer peer(
      pty, {},
      {{std::string("\x05\x01\x04\x07", 4), std::string("\x05\x05\x00\x07\x56\x34\x12\x9A", 8)}});
  RecordingFrontEnd ui;
  TATCommand port(&ui);
  port.SetPortSettings(pty.SlavePath(), 57600, 8, "1", "none", kExchangeTimeouts);
  EXPECT_EQ(QueryDisplayBufferAddress(port), 1193046u);
}

}  // namespace
