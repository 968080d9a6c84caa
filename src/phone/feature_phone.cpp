/*
 * Simulates a phone's menus as a small state machine: key presses change the state, and drawing
 * turns the state plus a given moment into a picture. Press() deals with fault keys and E itself,
 * then hands the key to the handler of the current level. The handlers share the level and the
 * chosen icon, entry and page, and each index is reset when the level that uses it is opened from
 * above, except the icon. Draw() and ScreenName() change nothing, so the same state and moment
 * give the same picture.
 */
#include "phone/feature_phone.h"

#include <array>
#include <string_view>
#include <vector>

#include "phone/screen_drawing.h"
#include "phone/small_font.h"

namespace phone {
namespace {

constexpr int kWidth = Picture::kScreenWidth;
constexpr int kIcons = 4;
constexpr int kColumns = 2;

// Chooses how Draw() fills an entry's screen; kPages is also the one kind for which Pages() can
// exceed 1.
enum class Body { kPage, kText, kAnimation, kPages };

struct Entry {
  // Doubles as the screen's name and title. Draw() also compares it with "Sound" to pick the
  // firmware 2 text, so renaming that entry here alone would lose the difference.
  std::string_view name;
  Body body;
  std::string_view text;  // a page's text; "|" breaks the line
};

struct Icon {
  std::string_view name;
  Rgb colour;
  std::vector<Entry> entries;
};

// Built on the first call and kept for the whole run. The string views point at literals, so they
// stay valid. The order is the one that digits 1-4 and the grid positions follow.
const std::array<Icon, kIcons>& Icons() {
  static const std::array<Icon, kIcons> icons = {{
      {"Messages",
       {255, 200, 0},
       {{"Write", Body::kText, "Hello"}, {"Inbox", Body::kPage, "No messages"}}},
      {"Settings",
       {128, 128, 128},
       {{"Display", Body::kPage, "Contrast 5|Light on"},
        {"Sound", Body::kPage, "Volume 3|Ring tone 2"},
        {"Clock", Body::kPage, "24 hours|Date 1.1.27"}}},
      {"Fun",
       {255, 0, 0},
       {{"Demo", Body::kAnimation, ""}, {"Scores", Body::kPage, "1. Ann 940|2. Bo 720"}}},
      {"Tools",
       {0, 160, 160},
       {{"Help", Body::kPages, ""}, {"Timer", Body::kPage, "00:00|Start with M"}}},
  }};
  return icons;
}

// Adding `count` before the second remainder handles negative values, as % keeps the sign in C++:
// Wrap(-1, 4) is (-1 + 4) % 4 = 3.
int Wrap(int value, int count) { return ((value % count) + count) % count; }
bool Opens(char key) { return key == 'M' || key == '['; }
bool GoesBack(char key) { return key == 'C' || key == ']'; }
// '1' gives index 0; '0' and keys that are no digit give -1, which callers rule out with a >= 0
// check.
int DigitIndex(char key) { return key >= '1' && key <= '9' ? key - '1' : -1; }
bool Dials(char key) { return (key >= '0' && key <= '9') || key == '*' || key == '#'; }

std::string Fault(char key, const std::string& what) { return std::string(1, key) + " " + what; }

// The lines of a page's text, "|" between them.
void DrawLines(Picture& picture, int x, int y, std::string_view text) {
  while (!text.empty()) {
    // Without a bar, `find` gives npos, and substr(0, npos) is the whole rest, drawn as the last
    // line. Empty text draws nothing.
    const std::size_t bar = text.find('|');
    DrawText(picture, x, y, std::string(text.substr(0, bar)), kBlack);
    if (bar == std::string_view::npos) break;
    text.remove_prefix(bar + 1);
    y += 8;
  }
}

}  // namespace

std::string FeaturePhone::Press(PhoneKey key, int holdTenths) {
  // Typed text and makers' keys (key 0) leave the phone as it is and are no fault.
  if (key.typed || key.key == 0) return {};
  const char k = key.key;
  switch (k) {
    case 'S':
      return Fault(k, "pressed: a call");
    case 'P':
      return Fault(k, "pressed: power");
    case 'L':
      return Fault(k, "pressed: keypad lock");
    case 'R':
      return Fault(k, "pressed: redial");
    default:
      break;
  }
  if (k == 'E') {
    *this = FeaturePhone(firmware_);
    // The reset above has already happened, so a long E also ends at the idle screen, with only
    // the firmware number kept.
    if (holdTenths >= kLongEndTenths) return Fault(k, "held long: power off");
    return {};
  }
  std::string fault;
  // Must be decided before the switch: PressIdle moves the level on to kDial, after which this
  // test would miss the fault.
  if (level_ == Level::kIdle && Dials(k)) fault = Fault(k, "pressed at the idle screen: dialling");
  switch (level_) {
    case Level::kIdle:
      PressIdle(k);
      break;
    case Level::kDial:
      if (Dials(k)) number_ += k;
      // The number is not empty here: the dial screen opens with one character, and taking the
      // last one away returns to idle just below.
      if (k == 'C') number_.pop_back();
      if (number_.empty()) level_ = Level::kIdle;
      break;
    case Level::kMenu:
      PressMenu(k);
      break;
    case Level::kList:
      PressList(k);
      break;
    case Level::kEntry:
      PressEntry(k);
      break;
  }
  return fault;
}

void FeaturePhone::PressIdle(char key) {
  if (Dials(key)) {
    number_ = std::string(1, key);
    level_ = Level::kDial;
  } else if (Opens(key)) {
    level_ = Level::kMenu;
  }
}

// The selection is updated before the level changes, so a digit both picks an icon and opens it.
// Digits past the last icon do nothing. Going back to idle keeps `icon_`, so the menu opens on the
// same icon next time unless E came between.
void FeaturePhone::PressMenu(char key) {
  if (key == '<') icon_ = Wrap(icon_ - 1, kIcons);
  if (key == '>') icon_ = Wrap(icon_ + 1, kIcons);
  // A step of a whole row stays in its column even when it wraps: from icon 1, 1 - 2 = -1 becomes
  // 3, the icon below it.
  if (key == '^') icon_ = Wrap(icon_ - kColumns, kIcons);
  if (key == 'V') icon_ = Wrap(icon_ + kColumns, kIcons);
  const int digit = DigitIndex(key);
  if (digit >= 0 && digit < kIcons) icon_ = digit;
  if (Opens(key) || (digit >= 0 && digit < kIcons)) {
    level_ = Level::kList;
    entry_ = 0;
  }
  if (GoesBack(key)) level_ = Level::kIdle;
}

void FeaturePhone::PressList(char key) {
  // The count depends on the open icon, so digit 3 opens an entry under "Settings" but is ignored
  // under "Fun".
  const int count = static_cast<int>(Icons()[static_cast<std::size_t>(icon_)].entries.size());
  if (key == '^') entry_ = Wrap(entry_ - 1, count);
  if (key == 'V') entry_ = Wrap(entry_ + 1, count);
  const int digit = DigitIndex(key);
  if (digit >= 0 && digit < count) entry_ = digit;
  if (Opens(key) || (digit >= 0 && digit < count)) {
    level_ = Level::kEntry;
    // Starts a newly opened entry at its first page; a page number left from "Help" would
    // otherwise carry over.
    page_ = 0;
  }
  if (GoesBack(key)) level_ = Level::kMenu;
}

void FeaturePhone::PressEntry(char key) {
  if (GoesBack(key)) level_ = Level::kList;
  // Pages stop at both ends instead of wrapping. This bound also keeps `page_` a valid index into
  // the page texts in Draw().
  if (key == '>' && page_ + 1 < Pages()) ++page_;
  if (key == '<' && page_ > 0) --page_;
}

int FeaturePhone::Pages() const {
  const Entry& entry =
      Icons()[static_cast<std::size_t>(icon_)].entries[static_cast<std::size_t>(entry_)];
  if (entry.body != Body::kPages) return 1;
  return firmware_ >= 2 ? 3 : 2;
}

std::string FeaturePhone::ScreenName() const {
  switch (level_) {
    case Level::kIdle:
      return "idle";
    case Level::kDial:
      return "dial";
    case Level::kMenu:
      return "menu";
    case Level::kList:
      return "list";
    case Level::kEntry:
      break;
  }
  const Entry& entry =
      Icons()[static_cast<std::size_t>(icon_)].entries[static_cast<std::size_t>(entry_)];
  if (entry.body == Body::kPages) return std::string(entry.name) + " " + std::to_string(page_ + 1);
  return std::string(entry.name);
}

Picture FeaturePhone::Draw(ScreenMoment moment) const {
  const Icon& icon = Icons()[static_cast<std::size_t>(icon_)];
  switch (level_) {
    case Level::kIdle: {
      Picture picture = Chrome("", "Menu", "");
      // The status row: four signal bars and the clock, minutes ticking every kClockTick.
      for (int bar = 0; bar < 4; ++bar) Fill(picture, 2 + bar * 3, 6 - bar, 2, 2 + bar, kWhite);
      // One shown minute lasts kClockTick, 2 seconds: 130 seconds after the start are 65 minutes,
      // so the clock reads 13:05. The hour returns to 0 after 23.
      const long long minutes = moment.sinceStart / kClockTick;
      const int hour = static_cast<int>((12 + minutes / 60) % 24);
      const int minute = static_cast<int>(minutes % 60);
      const std::string clock =
          std::to_string(hour) + (minute < 10 ? ":0" : ":") + std::to_string(minute);
      DrawText(picture, kWidth - 2 - TextWidth(clock), 2, clock, kWhite);
      DrawText(picture, 8, 24, "Tarnvik net", kNavy, 2);
      Fill(picture, 0, 50, kWidth, 22, {0, 160, 0});
      return picture;
    }
    case Level::kDial: {
      Picture picture = Chrome("Dial", "", "Clear");
      // Shows the last 12 characters at most: of 15 typed, the first 3 are left out, though
      // `number_` keeps them.
      DrawText(picture, 4, 30, number_.substr(number_.size() > 12 ? number_.size() - 12 : 0), kNavy,
               2);
      return picture;
    }
    case Level::kMenu: {
      Picture picture = Chrome(std::string(icon.name), "Select", "Back");
      constexpr int kCellWidth = 50;
      constexpr int kCellHeight = 31;
      for (int i = 0; i < kIcons; ++i) {
        const Icon& each = Icons()[static_cast<std::size_t>(i)];
        const int x = 1 + (i % kColumns) * kCellWidth;
        const int y = kScreenTitleHeight + (i / kColumns) * kCellHeight;
        // Drawn before the icon, whose block would otherwise be covered by the highlight. Two
        // cells of 50 from x = 1 fill the width of 101 exactly.
        if (i == icon_) Fill(picture, x, y, kCellWidth, kCellHeight, kNavy);
        Fill(picture, x + 15, y + 6, 20, 19, each.colour);
        Frame(picture, x + 15, y + 6, 20, 19, kBlack);
        DrawText(picture, x + 24, y + 13, std::string(1, each.name[0]), kBlack);
      }
      return picture;
    }
    case Level::kList: {
      Picture picture = Chrome(std::string(icon.name), "Select", "Back");
      for (int i = 0; i < static_cast<int>(icon.entries.size()); ++i) {
        const int y = kScreenTitleHeight + 2 + i * 10;
        const bool selected = i == entry_;
        if (selected) Fill(picture, 0, y, kWidth, 10, kNavy);
        const Rgb ink = selected ? kWhite : kBlack;
        DrawText(picture, 2, y + 2, std::to_string(i + 1), ink);
        DrawText(picture, 9, y + 2, std::string(icon.entries[static_cast<std::size_t>(i)].name),
                 ink);
      }
      return picture;
    }
    case Level::kEntry:
      break;
  }
  const Entry& entry = icon.entries[static_cast<std::size_t>(entry_)];
  Picture picture = Chrome(ScreenName(), "", "Back");
  Fill(picture, 4, 13, 9, 9, icon.colour);
  switch (entry.body) {
    case Body::kPage: {
      std::string_view text = entry.text;
      // Declared outside the `if` because `text` is only a view: the string has to live until
      // DrawLines has read it.
      const std::string louder = "Volume 4|Ring tone 2";
      if (firmware_ >= 2 && entry.name == "Sound") text = louder;
      DrawLines(picture, 4, 28, text);
      break;
    }
    case Body::kText: {
      Frame(picture, 2, 26, kWidth - 4, 14, kBlack);
      DrawText(picture, 5, 31, std::string(entry.text), kBlack);
      // Even intervals show the cursor: on from 0 to 299 ms, off from 300 to 599 ms, on again from
      // 600 ms.
      const bool cursorOn = (moment.sinceStart / kCursorBlink) % 2 == 0;
      if (cursorOn) Fill(picture, 6 + TextWidth(std::string(entry.text)), 29, 2, 9, kBlack);
      break;
    }
    case Body::kAnimation: {
      // A block that runs along its track, one step a frame.
      Frame(picture, 4, 30, kWidth - 8, 14, kBlack);
      // Nine steps of 10 pixels: frame 8 puts the block at x = 86, its last place inside the
      // track, and frame 9 starts again at x = 6.
      const int step = static_cast<int>(moment.frame % 9);
      Fill(picture, 6 + step * 10, 32, 9, 10, {255, 0, 0});
      break;
    }
    case Body::kPages: {
      const std::string pages[] = {"Keys move|C goes back", "E ends|from anywhere",
                                   "New in|this version"};
      DrawLines(picture, 4, 28, pages[page_]);
      break;
    }
  }
  return picture;
}

}  // namespace phone
