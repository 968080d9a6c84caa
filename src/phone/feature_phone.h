#pragma once
// The feature phone (--feature-phone): a small world of screens for a host that maps menus,
// with the parts of a real phone's screen that move by themselves. Every screen is reached
// from idle by the same keys each time: E (a short press) always goes back to idle and forgets
// every selection.
//   idle:     a status row on top (signal bars, and a clock that ticks every kClockTick),
//             the network name; M or [ opens the menu; a digit, * or # opens the dial screen.
//   dial:     the number typed; digits add, C takes the last one back (the last one: idle).
//   menu:     four icons in a grid of 2 x 2, the selected one's name in the title; < > move by
//             one, ^ V by a row (both wrap); 1-4 or M [ open an icon's list; C ] go back to idle.
//   list:     an icon's entries, the selected one highlighted; ^ V move (wrap); M [ or a digit
//             open an entry; C ] go back to the menu with its icon still selected.
//   entries:  a page of text; "Write", a text field whose cursor blinks every kCursorBlink;
//             "Demo", an animation that draws a new picture for every frame read; "Help",
//             pages that > and < turn. C ] go back to the list.
// Keys a host must never press while exploring are faults, each described by Press(): S (a
// call), P (power), L (keypad lock) and R (redial) anywhere, a digit, * or # at idle, and E
// held for kLongEnd or longer (power off). The phone still does what the key does (a digit at
// idle dials), nothing for the others.
// Firmware 2 differs from firmware 1 in two places: "Help" has a third page, and the "Sound"
// page says another volume.

#include <chrono>
#include <string>

#include "phone/phone_screens.h"
#include "screenshot/picture.h"

namespace phone {

// What moves by itself on the screen: the time since the phone started, and the frame read.
struct ScreenMoment {
  std::chrono::milliseconds sinceStart{0};
  unsigned frame = 1;
};

class FeaturePhone {
 public:
  static constexpr std::chrono::milliseconds kClockTick{2000};
  static constexpr std::chrono::milliseconds kCursorBlink{300};
  static constexpr int kLongEndTenths = 10;

  explicit FeaturePhone(int firmware = 1) : firmware_(firmware) {}

  // One key press held `holdTenths`; returns the fault it is, or "" for a key a host may press.
  std::string Press(PhoneKey key, int holdTenths);
  Picture Draw(ScreenMoment moment) const;

  // "idle", "dial", "menu", "list" or the entry's name ("Write", "Help 2").
  std::string ScreenName() const;

 private:
  enum class Level { kIdle, kDial, kMenu, kList, kEntry };
  void PressIdle(char key);
  void PressMenu(char key);
  void PressList(char key);
  void PressEntry(char key);
  int Pages() const;

  int firmware_;
  Level level_ = Level::kIdle;
  std::string number_;
  int icon_ = 0;
  int entry_ = 0;
  int page_ = 0;
};

}  // namespace phone
