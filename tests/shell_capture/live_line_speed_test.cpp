// The phone screen window's line speed: the live view asks BFB mode for the speed chosen in
// its list (and goes on at 115200 when the phone does not take it), and the choice is kept in
// the settings file, under "Phone Screen", only once it was ever made.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPlainTextEdit>
#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "every_turn.h"
#include "phone/virtual_phone.h"
#include "shell/phone_screen_window.h"
#include "trace_entry.h"
#include "window_fixture.h"

namespace {

constexpr char kQuiet[] = "[Application]\nFirstStart=0\n[Environment]\nTrayIcon=0\n";

// Picks `baud` in the window's list as a user does.
void ChooseLineSpeed(PhoneScreenWindow& screen, int baud) {
  const int index = screen.LineSpeedList->findData(baud);
  ASSERT_GE(index, 0) << baud;
  screen.LineSpeedList->setCurrentIndex(index);
  emit screen.LineSpeedList->activated(index);
}

TEST(LiveViewLineSpeed, TheChosenSpeedOrTheHighSpeedWhenThePhoneRefuses) {
  struct Case {
    const char* name;
    unsigned maxSpeed;  // the phone's
    int chosen;
    unsigned readsAt;
    bool fellBack;
  };
  const Case cases[] = {
      {"460800 taken", 460800, 460800, 460800, false},
      {"230400 taken", 460800, 230400, 230400, false},
      {"460800 refused", 115200, 460800, 115200, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowFixture fixture(kQuiet);
    phone::PhoneOptions options;
    options.depth = phone::ColorDepth::kBlackWhite;
    options.animate = true;
    options.maxSpeed = c.maxSpeed;
    phone::VirtualPhone phone(options);
    ASSERT_TRUE(phone.Start());
    fixture.SetDetectedPorts({phone.DevicePath() + ": virtual phone"});
    TForm1& window = fixture.Open();
    window.show();
    window.cmbColors->setCurrentIndex(0);
    window.ShowPhoneScreen();
    PhoneScreenWindow& screen = *window.PhoneScreen();
    fixture.Boxes().Clear();
    ChooseLineSpeed(screen, c.chosen);

    const EveryTurn stop([&] {
      if (phone.FramesServed() < 3) return false;
      screen.LiveAction->trigger();
      return true;
    });
    screen.LiveAction->trigger();

    EXPECT_FALSE(window.LiveViewRunning());
    EXPECT_EQ(phone.Mode(), phone::PhoneMode::kAt);
    EXPECT_GT(testing_support::CountHeard(phone.TraceLines(), c.readsAt, "02070502"), 0);
    const QStringList log = window.txtLog->toPlainText().split('\n');
    EXPECT_EQ(
        log.contains(QString::fromStdString("the phone did not take " + std::to_string(c.chosen) +
                                            " baud; going on at 115200")),
        c.fellBack)
        << log.join('|').toStdString();
    EXPECT_EQ(log.back(), "Baudrate restored.");
  }
}

TEST(LiveViewLineSpeed, IsKeptOnceChosen) {
  struct Case {
    const char* name;
    const char* stored;                  // the "Phone Screen" section's lines
    std::optional<int> chosen;           // picked in the list
    int shown;                           // the list at the start
    std::optional<std::string> written;  // LineSpeed= after the save; none: no such line
  };
  const Case cases[] = {
      {"never chosen", "", std::nullopt, 115200, std::nullopt},
      {"chosen", "", 460800, 115200, "460800"},
      {"stored", "LineSpeed=230400\n", std::nullopt, 230400, "230400"},
      {"chosen back", "LineSpeed=460800\n", 115200, 460800, "115200"},
      {"not offered", "LineSpeed=57600\n", std::nullopt, 115200, "115200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string settings = std::string(kQuiet) + "[Phone Screen]\n" + c.stored;
    WindowFixture fixture(settings.c_str());
    TForm1& window = fixture.Open();
    window.ShowPhoneScreen();
    ASSERT_NE(window.PhoneScreen(), nullptr);
    EXPECT_EQ(window.PhoneScreen()->LineSpeed(), c.shown);
    if (c.chosen) ChooseLineSpeed(*window.PhoneScreen(), *c.chosen);
    fixture.Close();

    const auto lines = fixture.ReadSettings();
    const auto line = std::find_if(lines.begin(), lines.end(), [](const SettingsLine& l) {
      return l.section == "Phone Screen" && l.key == "LineSpeed";
    });
    if (!c.written) {
      EXPECT_EQ(line, lines.end());
      continue;
    }
    ASSERT_NE(line, lines.end());
    EXPECT_EQ(line->value, *c.written);
  }
}

}  // namespace
