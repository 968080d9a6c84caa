// The phone with a keypad: the key commands it answers, the keys pressed after its OK, and the
// screens they drive, in every colour depth.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phone/display_encoder.h"
#include "phone/keypad_command.h"
#include "phone/phone_screens.h"
#include "phone/virtual_phone.h"
#include "scripted_host.h"
#include "trace_entry.h"

namespace phone_test {
namespace {

using phone::ColorDepth;
using phone::KeyBatch;
using phone::ParseKeyCommand;
using phone::PhoneKey;
using phone::PhoneOptions;
using phone::PhoneScreens;
using phone::VirtualPhone;
using Screen = PhoneScreens::Screen;

// A press without a character has key 0 and becomes '?', which keeps a zero byte out of the
// string. Typed text goes in unchanged.
std::string Keys(const KeyBatch& batch) {
  std::string keys;
  for (const PhoneKey& key : batch.presses) keys += key.typed ? key.key : key.key ? key.key : '?';
  return keys;
}

TEST(KeyCommand, ReadsKeysAndTimes) {
  struct Case {
    std::string arguments;
    std::string keys;  // upper-cased keys, typed text as typed, '?' for a maker's key
    int hold, pause;
  };
  // The arguments are the quoted keys, then hold and pause in tenths of a second; a time left out
  // takes its default. In ":x;Hi 2;w" the colon and the x make one press, the text between the
  // semicolons keeps its case, and the w after it is a key again and becomes W, which gives "?Hi
  // 2W".
  const Case cases[] = {
      {"\"M>v\",1,1", "M>V", 1, 1},
      {"\"12#\",0,255", "12#", 0, 255},
      {"\"[\",7", "[", 7, KeyBatch::kDefaultPauseTenths},
      {"\"E\"", "E", KeyBatch::kDefaultHoldTenths, KeyBatch::kDefaultPauseTenths},
      {"\":x;Hi 2;w\",1,1", "?Hi 2W", 1, 1},
      {"\"\",1,1", "", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const auto batch = ParseKeyCommand(c.arguments);
    // Without a batch the lines below would read an empty optional, so this stops the test.
    ASSERT_TRUE(batch.has_value());
    EXPECT_EQ(Keys(*batch), c.keys);
    EXPECT_EQ(batch->holdTenths, c.hold);
    EXPECT_EQ(batch->pauseTenths, c.pause);
  }
  // The whole command is refused for a missing quote, an unknown key, a time outside 0 to 255, an
  // empty or non-numeric time, a third time, a space before the comma, typed text that is not
  // closed, or a colon with nothing after it.
  for (const char* bad : {"M", "\"M", "\"Z\",1,1", "\"M\",256,1", "\"M\",1,-1", "\"M\",1,1,1",
                          "\"M\",,1", "\"M\" ,1", "\";ab\"", "\":\"", "\"M\",x"}) {
    EXPECT_FALSE(ParseKeyCommand(bad).has_value()) << bad;
  }
}

TEST(KeyCommand, OnlyAPhoneWithAKeypadAnswersOk) {
  struct Case {
    const char* name;
    bool keypad, refuse;
    std::string sent, expected;
  };
  // A refused command, unreadable keys and a phone without a keypad all end in the same ERROR
  // after the echo, so a host cannot tell them apart by the reply.
  const Case cases[] = {
      {"keypad grant", true, false, "AT+CMEC=2\r", "AT+CMEC=2\r\r\nOK\r\n"},
      {"key press", true, false, "at+ckpd=\"1\",0,0\r", "at+ckpd=\"1\",0,0\r\r\nOK\r\n"},
      {"keys it cannot read", true, false, "AT+CKPD=\"Z\",1,1\r",
       "AT+CKPD=\"Z\",1,1\r\r\nERROR\r\n"},
      {"refused grant", true, true, "AT+CMEC=2\r", "AT+CMEC=2\r\r\nERROR\r\n"},
      {"refused press", true, true, "AT+CKPD=\"1\",1,1\r", "AT+CKPD=\"1\",1,1\r\r\nERROR\r\n"},
      {"no keypad", false, false, "AT+CKPD=\"1\",1,1\r", "AT+CKPD=\"1\",1,1\r\r\nERROR\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhoneOptions options;
    options.keypad = c.keypad;
    options.faults.refuseKeypad = c.refuse;
    VirtualPhone phone(options);
    ASSERT_TRUE(phone.Start());
    ScriptedHost host(phone.DevicePath());
    host.Send(c.sent);
    EXPECT_EQ(host.Read(c.expected.size()), c.expected);
    // Pressing the keys sends the host nothing: after OK the line stays quiet.
    EXPECT_EQ(Hex(Settle(phone, host)), "");
  }
}

TEST(KeyCommand, KeysArePressedAtTheirTimesAfterTheCommand) {
  PhoneOptions options;
  options.keypad = true;
  VirtualPhone phone(options);
  ASSERT_TRUE(phone.Start());
  ScriptedHost host(phone.DevicePath());
  // The phone's own hold and pause when the command leaves them out; a second batch sent
  // while the first is under way waits for it.
  host.Send("AT+CKPD=\"M>\"\r");
  // The phone has accepted the first batch once this OK is read, but its keys are still to come,
  // so the next command arrives while they wait.
  host.ReadUntil("OK\r\n");
  host.Send("AT+CKPD=\"[\",1,0\r");
  host.ReadUntil("OK\r\n");
  // 5B is '[', the only key of the second batch and the last one pressed, so by now the trace
  // holds all three presses.
  ASSERT_TRUE(phone.WaitForTrace("KEY 57600 5B", std::chrono::seconds(5)));

  std::vector<testing_support::TraceEntry> heard, pressed;
  for (const std::string& line : phone.TraceLines()) {
    const auto entry = testing_support::ParseTraceLine(line);
    if (entry.kind == "RX") heard.push_back(entry);
    if (entry.kind == "KEY") pressed.push_back(entry);
  }
  // These counts also guard the indexing below.
  ASSERT_EQ(heard.size(), 2u);
  ASSERT_EQ(pressed.size(), 3u);
  EXPECT_EQ(pressed[0].hex + pressed[1].hex + pressed[2].hex, Hex("M>["));
  // The defaults are in tenths of a second and the trace is in seconds.
  const double hold = 0.1 * KeyBatch::kDefaultHoldTenths;
  const double step = 0.1 * (KeyBatch::kDefaultHoldTenths + KeyBatch::kDefaultPauseTenths);
  const double start = heard[0].seconds;
  // A press is traced at the end of its hold. The first is due one hold after the command was
  // heard, and the second a full hold and pause later. The second batch starts after two such
  // steps, the last pause included, and adds its own hold of 0.1 s. The bounds are lower ones,
  // with 1e-6 for rounding.
  EXPECT_GE(pressed[0].seconds, start + hold - 1e-6);
  EXPECT_GE(pressed[1].seconds, start + step + hold - 1e-6);
  EXPECT_GE(pressed[2].seconds, start + 2 * step + 0.1 - 1e-6);
  // A second set of screens gets the same keys directly. Its drawing goes through the encoder and
  // back because the phone reports the colours its depth can show, not the ones that were drawn.
  PhoneScreens expected;
  for (const char key : std::string("M>[")) expected.Press({key, false});
  EXPECT_EQ(phone.ShownPicture(),
            phone::DecodeDisplay(phone::EncodeDisplay(expected.Draw(), options.depth, false),
                                 options.depth, false));
}

TEST(PhoneScreens, KeysWalkTheScreens) {
  struct Case {
    std::string keys;  // ';' starts typed text up to the next ';'
    Screen screen;
    std::string number;
  };
  // Digits gather on the idle screen, where C takes off the last one ("12C" leaves "1") and the
  // 25th digit is dropped. Ending a call with E or ] keeps its number, while E on the idle screen
  // or inside the menus clears it. S without a number starts no call.
  const Case cases[] = {
      {"", Screen::kIdle, ""},
      {"0123456789*#", Screen::kIdle, "0123456789*#"},
      {"12C", Screen::kIdle, "1"},
      {"12YY]", Screen::kIdle, ""},
      {"12E", Screen::kIdle, ""},
      {";+46 A;", Screen::kIdle, "+46 A"},
      {"1234567890123456789012345", Screen::kIdle, "123456789012345678901234"},
      {"M", Screen::kMenu, ""},
      {"5[", Screen::kMenu, "5"},
      {"MC", Screen::kIdle, ""},
      {"M>>>>>>>>>[", Screen::kList, ""},  // nine steps round: the first icon again
      {"M1", Screen::kList, ""},
      {"MVM", Screen::kList, ""},
      {"M1]", Screen::kMenu, ""},
      {"M1V[", Screen::kPage, ""},
      {"M19", Screen::kList, ""},  // Messages has five entries: no ninth
      {"M13", Screen::kPage, ""},
      {"M13C", Screen::kList, ""},
      {"M13CCC", Screen::kIdle, ""},
      {"M13E", Screen::kIdle, ""},
      {"5M3E", Screen::kIdle, ""},
      {"5S", Screen::kCall, "5"},
      {"S", Screen::kIdle, ""},
      {"5SE", Screen::kIdle, "5"},
      {"5S]", Screen::kIdle, "5"},
      {"MW<:", Screen::kMenu, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    PhoneScreens screens;
    bool typing = false;
    for (const char key : c.keys) {
      // The semicolon is only a mark in the table and is not pressed itself; it switches typed
      // text on and off.
      if (key == ';') {
        typing = !typing;
        continue;
      }
      // A colon in the table stands for the press without a character, key 0. The last case
      // expects it to leave the menu open.
      screens.Press({key == ':' ? '\0' : key, typing});
    }
    EXPECT_EQ(screens.Current(), c.screen);
    EXPECT_EQ(screens.Number(), c.number);
  }
}

// Each screen a tour of the menus photographs is told from the others in every depth: the
// selection, the list's highlight and the number all survive black and white.
TEST(PhoneScreens, EveryScreenIsItsOwnPictureInEveryDepth) {
  // Each entry is played from a new idle screen, so the entries do not depend on their order.
  const std::vector<std::string> tour = {"",    "1",    "12",  "M",     "M>", "MV", "M1",
                                         "M1V", "M1V[", "M2[", "M1VV[", "M9", "M5"};
  for (const ColorDepth depth : {ColorDepth::kBlackWhite, ColorDepth::k256, ColorDepth::k4096}) {
    SCOPED_TRACE(static_cast<int>(depth));
    std::vector<std::vector<std::uint8_t>> shown;
    for (const std::string& keys : tour) {
      PhoneScreens screens;
      for (const char key : keys) screens.Press({key, false});
      // The encoded buffers are compared, so a difference in drawing that the depth cannot show
      // does not count as one.
      shown.push_back(phone::EncodeDisplay(screens.Draw(), depth, false));
      // The newest picture is held against all before it, 78 pairs per depth for 13 entries.
      // Writing earlier + 1 leaves out the picture itself and avoids subtracting from an unsigned
      // size.
      for (std::size_t earlier = 0; earlier + 1 < shown.size(); ++earlier)
        EXPECT_NE(shown[earlier], shown.back())
            << "\"" << keys << "\" looks like \"" << tour[earlier] << "\"";
    }
  }
}

TEST(PhoneScreens, APhoneWithAKeypadStartsOnItsIdleScreenAndTakesNoPicture) {
  for (const ColorDepth depth : {ColorDepth::kBlackWhite, ColorDepth::k256, ColorDepth::k4096}) {
    PhoneOptions options;
    options.keypad = true;
    options.depth = depth;
    VirtualPhone phone(options);
    ASSERT_TRUE(phone.Start());
    // No key has been pressed yet, so the buffer must match freshly made screens byte for byte.
    EXPECT_EQ(phone.DisplayBuffer(), phone::EncodeDisplay(PhoneScreens().Draw(), depth, false));
  }
  PhoneOptions animated;
  animated.keypad = true;
  animated.animate = true;
  std::string error;
  // The clash of options is reported by Start, which returns false and fills in the message;
  // constructing the phone raises nothing.
  EXPECT_FALSE(VirtualPhone(animated).Start(&error));
  EXPECT_EQ(error, "a phone with a keypad shows its own screens: no picture, no animation");
}

}  // namespace
}  // namespace phone_test
