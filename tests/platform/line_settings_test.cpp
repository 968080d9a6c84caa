// Line settings as texts and as termios flags. A pty shows neither parity nor character size,
// so their mapping is checked here, on the pure function.

#include "platform/line_settings.h"

#include <gtest/gtest.h>

namespace {

using platform::LineSettings;
using platform::Parity;
using platform::StopBits;

// English and German words share the rule: k is none, u odd, g even and l space, next to the
// English initials. Anything else gives no parity, including an empty text and one that starts
// with a blank. The byte 0xE9 is negative where char is signed, and it must not pass for an e.
TEST(LineTexts, ParityIsChosenByTheFirstLetterInEitherCase) {
  const struct {
    const char* text;
    Parity parity;
  } cases[] = {
      {"none", Parity::kNone}, {"None", Parity::kNone},    {"k", Parity::kNone},
      {"Kein", Parity::kNone}, {"odd", Parity::kOdd},      {"Odd", Parity::kOdd},
      {"u", Parity::kOdd},     {"Ungerade", Parity::kOdd}, {"even", Parity::kEven},
      {"G", Parity::kEven},    {"gerade", Parity::kEven},  {"mark", Parity::kMark},
      {"M", Parity::kMark},    {"space", Parity::kSpace},  {"S", Parity::kSpace},
      {"L", Parity::kSpace},   {"leer", Parity::kSpace},   {"", Parity::kNone},
      {"x", Parity::kNone},    {" odd", Parity::kNone},    {"\xe9ven", Parity::kNone},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::ParityFromText(c.text), c.parity) << '"' << c.text << '"';
  }
}

// The text is not read as a number: "2.0" and "2 " differ from "2" and so fall back to one stop
// bit. Only 1.5 has two spellings, with a point or a comma.
TEST(LineTexts, StopBitsCompareTheWholeTextExactly) {
  const struct {
    const char* text;
    StopBits stopBits;
  } cases[] = {
      {"1", StopBits::kOne},   {"1.5", StopBits::kOnePointFive}, {"1,5", StopBits::kOnePointFive},
      {"2", StopBits::kTwo},   {"2.0", StopBits::kOne},          {" 2", StopBits::kOne},
      {"2 ", StopBits::kOne},  {"1.50", StopBits::kOne},         {"", StopBits::kOne},
      {"two", StopBits::kOne},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::StopBitsFromText(c.text), c.stopBits) << '"' << c.text << '"';
  }
}

TEST(LineSettingsMapping, CharacterSizeParityAndStopBitsBecomeControlFlags) {
  const struct {
    std::uint8_t dataBits;
    Parity parity;
    StopBits stopBits;
    // Mark and space parity both need CMSPAR on top of PARENB; PARODD then tells them apart, set
    // for mark and clear for space.
    tcflag_t flags;
  } cases[] = {
      {8, Parity::kNone, StopBits::kOne, CS8},
      {7, Parity::kEven, StopBits::kOne, CS7 | PARENB},
      {7, Parity::kOdd, StopBits::kTwo, CS7 | PARENB | PARODD | CSTOPB},
      {6, Parity::kMark, StopBits::kOne, CS6 | PARENB | CMSPAR | PARODD},
      {5, Parity::kSpace, StopBits::kTwo, CS5 | PARENB | CMSPAR | CSTOPB},
  };
  for (const auto& c : cases) {
    // The braces turn the data bits into an int, as a std::uint8_t would be printed as a
    // character.
    SCOPED_TRACE(testing::Message()
                 << int{c.dataBits} << " data bits, parity " << static_cast<int>(c.parity));
    platform::TermiosLine line;
    ASSERT_TRUE(platform::MapLineSettings({9600, c.dataBits, c.parity, c.stopBits}, line));
    EXPECT_EQ(line.cflagSet, c.flags);
    // Whatever the device had before in these fields is cleared first.
    const tcflag_t before = CS5 | CS6 | CS7 | CS8 | PARENB | PARODD | CMSPAR | CSTOPB | CREAD;
    // Character sizes share one bit field, so setting without clearing would mix them: on Linux
    // CS6 is 0x10 and CS7 is 0x20, and together they make CS8, 0x30. CREAD lies outside the mask
    // and has to survive.
    EXPECT_EQ((before & ~line.cflagMask) | line.cflagSet, c.flags | CREAD);
  }
}

// Data bits run from 5 to 8, and 1.5 stop bits are refused at either end of that range. Rate 0
// cannot be passed on, because in termios B0 means hang up.
TEST(LineSettingsMapping, RefusesWhatNoDeviceCanDo) {
  const struct {
    const char* what;
    LineSettings settings;
  } cases[] = {
      {"4 data bits", {9600, 4, Parity::kNone, StopBits::kOne}},
      {"9 data bits", {9600, 9, Parity::kNone, StopBits::kOne}},
      {"0 data bits", {9600, 0, Parity::kNone, StopBits::kOne}},
      {"1.5 stop bits", {9600, 8, Parity::kNone, StopBits::kOnePointFive}},
      {"1.5 stop bits with 5 data bits", {9600, 5, Parity::kNone, StopBits::kOnePointFive}},
      {"rate 0", {0, 8, Parity::kNone, StopBits::kOne}},
  };
  for (const auto& c : cases) {
    platform::TermiosLine line;
    // An arbitrary value that no mapping here yields, so any write to the output before the
    // refusal would show.
    line.cflagSet = 12345;
    EXPECT_FALSE(platform::MapLineSettings(c.settings, line)) << c.what;
    EXPECT_EQ(line.cflagSet, 12345u) << c.what << ": a refusal leaves the output alone";
  }
}

TEST(LineSettingsMapping, StandardRatesUseTheTableOthersGoThroughTermios2) {
  const struct {
    std::uint32_t rate;
    speed_t standard;
  } cases[] = {
      {1200, B1200},     {9600, B9600},     {57600, B57600},   {115200, B115200},
      {230400, B230400}, {460800, B460800}, {921600, B921600}, {1843200, 0},
      {3686400, 0},      {250000, 0},       {12345, 0},
  };
  for (const auto& c : cases) {
    platform::TermiosLine line;
    ASSERT_TRUE(platform::MapLineSettings({c.rate, 8, Parity::kNone, StopBits::kOne}, line));
    EXPECT_EQ(line.standardSpeed, c.standard) << c.rate;
    // Exactly one of the two speeds is set, and 0 marks the other as unused. 9600 gives B9600 and
    // a custom speed of 0; 250000 gives a standard speed of 0 and 250000 as the custom one.
    EXPECT_EQ(line.customSpeed, c.standard == 0 ? c.rate : 0u) << c.rate;
  }
}

}  // namespace
