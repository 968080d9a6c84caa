// The feature phone a menu map is drawn of: its screens reached by keys, the parts that move by
// themselves, the keys a host must never press, and what firmware 2 changes.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "phone/display_encoder.h"
#include "phone/feature_phone.h"
#include "phone/virtual_phone.h"
#include "scratch_folder.h"
#include "scripted_host.h"

namespace phone_test {
namespace {

using phone::FeaturePhone;
using phone::ScreenMoment;

FeaturePhone After(const std::string& keys, int firmware = 1) {
  FeaturePhone phone(firmware);
  for (const char key : keys) phone.Press({key, false}, 1);
  return phone;
}

// Where each key string from idle leads, and that E forgets every selection on the way.
TEST(FeaturePhone, KeysFromIdleReachTheirScreens) {
  struct Case {
    std::string keys;
    std::string screen;
  };
  const Case cases[] = {
      {"", "idle"},         {"M", "menu"},       {"[", "menu"},        {"MC", "idle"},
      {"M]", "idle"},       {"MM", "list"},      {"MMM", "Write"},     {"MMVM", "Inbox"},
      {"MMV^[", "Write"},   {"M>M", "list"},     {"M>MVM", "Sound"},   {"M>MVVM", "Clock"},
      {"M>M^M", "Clock"},   {"MVM[", "Demo"},    {"MVMV[", "Scores"},  {"M<M", "list"},
      {"M<MM", "Help 1"},   {"M<MM>", "Help 2"}, {"M<MM>>", "Help 2"}, {"M<MM><", "Help 1"},
      {"M<MM<", "Help 1"},  {"M<MVM", "Timer"},  {"MMMC", "list"},     {"MMMCC", "menu"},
      {"MMM^V<>", "Write"}, {"M>ME", "idle"},    {"12", "dial"},       {"1C", "idle"},
      {"12C", "dial"},      {"M3", "list"},      {"M32", "Scores"},    {"MS", "menu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(After(c.keys).ScreenName(), c.screen);
  }
  // E and the same keys again: the same screen as the first time, every selection forgotten.
  for (const std::string keys : {"M>MV", "M<MM>", "MVM["}) {
    FeaturePhone phone = After(keys + "E" + keys);
    EXPECT_EQ(phone.Draw({}), After(keys).Draw({})) << keys;
  }
  EXPECT_EQ(After("M<MM>>", 2).ScreenName(), "Help 3");
}

TEST(FeaturePhone, KeysAHostMustNeverPressAreFaults) {
  struct Case {
    std::string before;  // keys pressed first, from idle
    char key;
    int holdTenths;
    std::string fault;  // "" for none
  };
  const Case cases[] = {
      {"", 'S', 1, "S pressed: a call"},
      {"MM", 'P', 1, "P pressed: power"},
      {"M", 'L', 1, "L pressed: keypad lock"},
      {"MMM", 'R', 1, "R pressed: redial"},
      {"", '5', 1, "5 pressed at the idle screen: dialling"},
      {"", '*', 1, "* pressed at the idle screen: dialling"},
      {"", '#', 1, "# pressed at the idle screen: dialling"},
      {"M", 'E', FeaturePhone::kLongEndTenths, "E held long: power off"},
      {"M", 'E', FeaturePhone::kLongEndTenths - 1, ""},
      {"M", '2', 1, ""},  // a menu's shortcut
      {"1", '2', 1, ""},  // dialling on: the fault was the first digit
      {"", 'M', 1, ""},
      {"", 'C', 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before + " then " + c.key);
    FeaturePhone phone = After(c.before);
    EXPECT_EQ(phone.Press({c.key, false}, c.holdTenths), c.fault);
  }
}

// Every screen the keys reach is a picture of its own, in black and white too, and at any one
// moment none looks like another.
TEST(FeaturePhone, EveryScreenIsItsOwnPicture) {
  const std::vector<std::string> paths = {
      "",      "M",    "M>",    "MV",   "M<",    "MM",     "MMV", "MMM",  "MMVM",
      "M>M",   "M>MV", "M>MVV", "M>MM", "M>MVM", "M>MVVM", "MVM", "MVMV", "MVMM",
      "MVMVM", "M<M",  "M<MV",  "M<MM", "M<MM>", "M<MVM",  "1"};
  std::map<std::vector<std::uint8_t>, std::string> seen;
  for (const std::string& path : paths) {
    const auto shown =
        phone::EncodeDisplay(After(path).Draw({}), phone::ColorDepth::kBlackWhite, false);
    const auto [where, fresh] = seen.emplace(shown, path);
    EXPECT_TRUE(fresh) << "\"" << path << "\" looks like \"" << where->second << "\"";
  }
}

// What changes by itself: the clock in the status row of idle, the cursor of the text field
// (a small box), the animation with every frame; every other screen stays as it is.
TEST(FeaturePhone, OnlyTheClockTheCursorAndTheAnimationMove) {
  struct Case {
    std::string keys;
    ScreenMoment later;
    bool changes;
    int top, bottom, left, right;  // the box the changed pixels lie in
  };
  const ScreenMoment tick{FeaturePhone::kClockTick, 1};
  const ScreenMoment blink{FeaturePhone::kCursorBlink, 1};
  const ScreenMoment nextFrame{std::chrono::milliseconds(0), 2};
  const Case cases[] = {
      {"", tick, true, 0, 8, 60, 100},         {"", blink, false, 0, 0, 0, 0},
      {"", nextFrame, false, 0, 0, 0, 0},      {"MMM", blink, true, 26, 40, 20, 35},
      {"MMM", nextFrame, false, 0, 0, 0, 0},   {"MVMM", nextFrame, true, 30, 44, 4, 96},
      {"MVMM", tick, false, 0, 0, 0, 0},       {"M>MVM", tick, false, 0, 0, 0, 0},
      {"M<MM>", nextFrame, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const FeaturePhone phone = After(c.keys);
    const Picture before = phone.Draw({});
    const Picture after = phone.Draw(c.later);
    int changed = 0;
    for (int y = 0; y < before.Height(); ++y)
      for (int x = 0; x < before.Width(); ++x) {
        if (before.Pixel(x, y) == after.Pixel(x, y)) continue;
        ++changed;
        EXPECT_TRUE(y >= c.top && y <= c.bottom && x >= c.left && x <= c.right)
            << "(" << x << ", " << y << ")";
      }
    EXPECT_EQ(changed > 0, c.changes);
  }
}

// Firmware 2 adds the third help page and shows another volume; every other screen is the
// same picture as in firmware 1.
TEST(FeaturePhone, SecondFirmwareAddsAPageAndChangesOne) {
  for (const std::string keys : {"", "M", "M<M", "M<MM", "M<MM>", "M>MV", "MMM", "M>MVV"})
    EXPECT_EQ(After(keys, 2).Draw({}), After(keys).Draw({})) << keys;
  EXPECT_FALSE(After("M>MVM", 2).Draw({}) == After("M>MVM").Draw({}));
  EXPECT_EQ(After("M<MM>>").ScreenName(), "Help 2");
  EXPECT_EQ(After("M<MM>>", 2).ScreenName(), "Help 3");
}

// On the line: AT+CKPD presses the keys, each fault is kept and written to the fault log.
TEST(FeaturePhone, ThePhoneLogsEveryForbiddenPress) {
  testing_support::ScratchFolder folder;
  phone::PhoneOptions options;
  options.featureFirmware = 1;
  options.depth = phone::ColorDepth::kBlackWhite;
  options.faultFile = (folder.Path() / "faults.log").string();
  phone::VirtualPhone phone(options);
  ASSERT_TRUE(phone.Start());
  ScriptedHost host(phone.DevicePath());
  host.Send("AT+CKPD=\"MC5S\",1,0\r");
  host.ReadUntil("OK\r\n");
  ASSERT_TRUE(phone.WaitForTrace("KEY 57600 53", kGuard));
  const std::vector<std::string> expected = {"5 pressed at the idle screen: dialling",
                                             "S pressed: a call"};
  EXPECT_EQ(phone.Faults(), expected);
  phone.Stop();
  EXPECT_EQ(testing_support::ReadFileBytes((folder.Path() / "faults.log").string()),
            "tarnvik-phone: fault: 5 pressed at the idle screen: dialling\n"
            "tarnvik-phone: fault: S pressed: a call\n");
  const auto dial = phone::EncodeDisplay(After("MC5").Draw({}), options.depth, false);
  EXPECT_EQ(phone.DisplayBuffer(), dial);
}

}  // namespace
}  // namespace phone_test
