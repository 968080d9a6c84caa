// Key presses through the AT layer against the virtual phone with a keypad: what goes on the
// wire, that the call returns only once the phone has pressed the keys, and the phone that
// refuses them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phone/display_encoder.h"
#include "phone/phone_screens.h"
#include "phone_line.h"
#include "trace_entry.h"

namespace {

using protocol_testing::Hex;
using protocol_testing::PhoneLine;
using testing_support::ParseTraceLine;
using testing_support::TraceEntry;
using Lines = std::vector<std::string>;
using Outcome = KeyPressResult::Outcome;

// Options with just the keypad switched on and all else at its default. The tests for a refusing
// and a deaf phone start from these and change one more option.
phone::PhoneOptions KeypadPhone() {
  phone::PhoneOptions options;
  options.keypad = true;
  return options;
}

// Keeps the order of the trace, which callers rely on: they take the last RX entry as the newest
// command and match KEY entries to keys by index. The result is empty when no line is of that
// kind.
std::vector<TraceEntry> Entries(const phone::VirtualPhone& phone, const std::string& kind) {
  std::vector<TraceEntry> entries;
  for (const std::string& line : phone.TraceLines())
    if (ParseTraceLine(line).kind == kind) entries.push_back(ParseTraceLine(line));
  return entries;
}

TEST(PressKeys, AsksForTheKeypadOnceAndAlwaysSendsHoldAndPause) {
  PhoneLine line(KeypadPhone());
  ASSERT_TRUE(line.Started());

  const KeyPressResult first = line.port.PressKeys("M>");
  const KeyPressResult second = line.port.PressKeys("[", {.holdTenths = 0, .pauseTenths = 12});

  EXPECT_EQ(first.outcome, Outcome::kPressed) << first.failure;
  // 2 keys times (1 + 1) tenths is 4 tenths, so 400 ms. The call gave no timing, so this also pins
  // the default of one tenth each.
  EXPECT_EQ(first.waitedMs, 400u) << "two keys, each 1 tenth held and 1 tenth of pause";
  EXPECT_EQ(second.outcome, Outcome::kPressed) << second.failure;
  // 1 key times (0 + 12) tenths is 1200 ms; a hold of zero is valid and is still sent.
  EXPECT_EQ(second.waitedMs, 1200u);
  // The whole list is compared, so a second AT+CMEC before the second AT+CKPD would show up as an
  // extra entry and fail the test.
  EXPECT_EQ(line.HeardUpTo(Hex("AT+CKPD=\"[\",0,12\r")),
            (Lines{"RX " + Hex("AT+CMEC=2\r"), "RX " + Hex("AT+CKPD=\"M>\",1,1\r"),
                   "RX " + Hex("AT+CKPD=\"[\",0,12\r")}));
  EXPECT_EQ(line.ui.AllMessages(), Lines{});
}

TEST(PressKeys, ReturnsOnlyOnceThePhoneHasPressedEveryKey) {
  PhoneLine line(KeypadPhone());
  ASSERT_TRUE(line.Started());
  const std::string keys = "M>>[V";
  const KeyTiming timing{.holdTenths = 1, .pauseTenths = 2};

  const KeyPressResult result = line.port.PressKeys(keys, timing);
  ASSERT_EQ(result.outcome, Outcome::kPressed) << result.failure;

  // The screen the keys lead to is on the display when the call returns.
  phone::PhoneScreens expected;
  // The same keys go into a separate model of the screens, which gives the picture to expect
  // without asking the phone under test.
  for (const char key : keys) expected.Press({key, false});
  const phone::ColorDepth depth = phone::PhoneOptions().depth;
  // The expected drawing is encoded and decoded again at the default depth, so it is compared in
  // the form the display encoding leaves it in.
  EXPECT_EQ(
      line.phone.ShownPicture(),
      phone::DecodeDisplay(phone::EncodeDisplay(expected.Draw(), depth, false), depth, false));

  // The phone answered at once and pressed them after that, each let go a hold after it
  // began, a hold and a pause apart.
  const std::vector<TraceEntry> heardLines = Entries(line.phone, "RX");
  ASSERT_FALSE(heardLines.empty());
  EXPECT_EQ(heardLines.back().hex, Hex("AT+CKPD=\"M>>[V\",1,2\r"));
  const double heard = heardLines.back().seconds;
  const std::vector<TraceEntry> pressed = Entries(line.phone, "KEY");
  // The loop below takes the expected key from the index of the entry, so the counts must match
  // before it runs.
  ASSERT_EQ(pressed.size(), keys.size());
  for (std::size_t i = 0; i < pressed.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pressed[i].hex, Hex(keys.substr(i, 1)));
    // Each key takes 1 + 2 = 3 tenths, and its entry is timed at its release, one hold after it
    // began. Key 0 is due 0.1 s after the command and key 4 at 0.1 * (12 + 1) = 1.3 s. Only a
    // lower bound is checked, so a slow machine does no harm; 1e-6 absorbs rounding.
    EXPECT_GE(pressed[i].seconds, heard + 0.1 * (3.0 * static_cast<double>(i) + 1) - 1e-6);
  }
}

TEST(PressKeys, RefusesKeysOutsideTheSetBeforeThePhoneIsTouched) {
  PhoneLine line(KeypadPhone());
  ASSERT_TRUE(line.Started());
  struct Case {
    std::string keys;
    KeyTiming timing;
    Outcome outcome;
    std::string failure;
  };
  // Positions count from 1, and an unclosed text is reported where it opens: in "M;ab" that is 2.
  // The timing rows use a valid key, so only the hold or the pause can be the cause of the
  // refusal.
  const Case cases[] = {
      {"12Z", {}, Outcome::kBadKeys, "\"Z\" is not a key at position 3"},
      {"M;ab", {}, Outcome::kBadKeys, "text without its closing \";\" at position 2"},
      {"M", {.holdTenths = 256}, Outcome::kBadTiming, "hold and pause are tenths"},
      {"M", {.pauseTenths = -1}, Outcome::kBadTiming, "hold and pause are tenths"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const KeyPressResult result = line.port.PressKeys(c.keys, c.timing);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_TRUE(result.failure.starts_with(c.failure)) << result.failure;
  }
  // Keys and timing are checked before the port is opened, so a refused call leaves no trace on
  // the line, not even AT+CMEC.
  EXPECT_FALSE(line.port.IsOpen()) << "the port was not even opened";
  EXPECT_EQ(line.phone.BytesHeard(), 0u);
}

TEST(PressKeys, APhoneWithoutKeypadControlIsNamedAsSuch) {
  struct Case {
    const char* name;
    phone::PhoneOptions options;
  };
  phone::PhoneOptions refusing = KeypadPhone();
  refusing.faults.refuseKeypad = true;
  // One phone has a keypad but refuses control of it, the other has default options and no keypad.
  // Both must give the same outcome and the same message.
  const Case cases[] = {{"refuses keypad control", refusing}, {"has no keypad", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhoneLine line(c.options);
    ASSERT_TRUE(line.Started());
    const Picture before = line.phone.ShownPicture();

    const KeyPressResult result = line.port.PressKeys("M");

    EXPECT_EQ(result.outcome, Outcome::kRefused);
    EXPECT_EQ(result.failure, "the phone does not take key presses (AT+CKPD answered ERROR)");
    // An ERROR to AT+CMEC does not stop the key presses from being tried.
    EXPECT_EQ(line.HeardUpTo(Hex("AT+CKPD=\"M\",1,1\r")),
              (Lines{"RX " + Hex("AT+CMEC=2\r"), "RX " + Hex("AT+CKPD=\"M\",1,1\r")}));
    EXPECT_EQ(line.phone.ShownPicture(), before);
  }
}

TEST(PressKeys, ASilentPhoneIsNoRefusal) {
  phone::PhoneOptions options = KeypadPhone();
  options.startBfb = true;  // deaf to AT commands
  PhoneLine line(options);
  ASSERT_TRUE(line.Started());

  // Silence has an outcome of its own, so a caller can tell a phone that cannot be reached from
  // one that answered ERROR.
  const KeyPressResult result = line.port.PressKeys("M");

  EXPECT_EQ(result.outcome, Outcome::kNoAnswer);
  EXPECT_EQ(result.failure, "the phone did not answer the key presses (AT+CKPD)");
}

TEST(PressKeys, NoKeysSendNothing) {
  PhoneLine line(KeypadPhone());
  ASSERT_TRUE(line.Started());
  // An empty string counts as success with nothing to wait for, and even the request for the
  // keypad is left out.
  const KeyPressResult result = line.port.PressKeys("");
  EXPECT_EQ(result.outcome, Outcome::kPressed);
  EXPECT_EQ(result.waitedMs, 0u);
  EXPECT_EQ(line.phone.BytesHeard(), 0u);
}

}  // namespace
