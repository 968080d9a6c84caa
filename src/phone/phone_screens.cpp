#include "phone/phone_screens.h"

#include <array>
#include <string_view>
#include <vector>

#include "phone/screen_drawing.h"
#include "phone/small_font.h"

namespace phone {
namespace {

constexpr int kWidth = Picture::kScreenWidth;
constexpr int kTitleHeight = kScreenTitleHeight;
constexpr std::size_t kLongestNumber = 24;

struct MenuIcon {
  std::string_view name;
  Rgb colour;
  std::vector<std::string_view> entries;
};

const std::array<MenuIcon, 9>& Icons() {
  // Built on the first call and shared after that. Nine icons fill the 3 x 3 grid and match the
  // keys 1-9, and no entry list may be empty, because PressList() divides by its size.
  static const std::array<MenuIcon, 9> icons = {{
      {"Messages", {255, 200, 0}, {"New SMS", "Inbox", "Outbox", "Drafts", "Templates"}},
      {"Contacts", {0, 160, 0}, {"Anna", "Bertil", "Cecilia", "David"}},
      {"Calls", {0, 128, 255}, {"Missed", "Received", "Dialled"}},
      {"Camera", {128, 0, 128}, {"Take photo", "Album"}},
      {"Settings",
       {128, 128, 128},
       {"Ringtones", "Display", "Language", "Time", "Security", "Reset"}},
      {"Games", {255, 0, 0}, {"Mines", "Blocks", "Puzzle"}},
      {"Organiser", {0, 200, 200}, {"Calendar", "Alarm", "Notes", "Tasks"}},
      {"Extras", {255, 128, 0}, {"Calculator", "Stopwatch", "Timer"}},
      {"Surf", {0, 0, 255}, {"Home page", "Bookmarks"}},
  }};
  return icons;
}

// The remainder of a negative value is negative in C++, hence the added count: Wrap(-1, 9) gives
// (-1 + 9) % 9 = 8. It needs a count above zero.
int Wrap(int value, int count) { return ((value % count) + count) % count; }

bool Opens(char key) { return key == 'M' || key == '[' || key == 'S'; }
bool GoesBack(char key) { return key == 'C' || key == ']'; }
int DigitIndex(char key) { return key >= '1' && key <= '9' ? key - '1' : -1; }

}  // namespace

void PhoneScreens::Press(PhoneKey key) {
  // A typed E is text and falls through to the code below; only the key itself goes back to idle.
  // Ending a call keeps the number, so it can be called again or edited there.
  if (!key.typed && key.key == 'E') {
    if (screen_ != Screen::kCall) number_.clear();
    screen_ = Screen::kIdle;
    return;
  }
  if (screen_ == Screen::kIdle) return PressIdle(key);
  if (key.typed) return;
  switch (screen_) {
    case Screen::kMenu:
      return PressMenu(key.key);
    case Screen::kList:
      return PressList(key.key);
    case Screen::kPage:
      if (GoesBack(key.key)) screen_ = Screen::kList;
      return;
    case Screen::kCall:
      if (key.key == ']') screen_ = Screen::kIdle;
      return;
    case Screen::kIdle:
      return;
  }
}

void PhoneScreens::PressIdle(PhoneKey key) {
  const std::string_view numberKeys = "0123456789*#+";
  // Typed text is tested first, so a typed C or M is added to the number instead of erasing or
  // opening the menu. Beyond 24 characters further ones are dropped.
  if (key.typed || numberKeys.find(key.key) != std::string_view::npos) {
    if (number_.size() < kLongestNumber) number_ += key.key;
  } else if (key.key == 'C' || key.key == 'Y' || key.key == ']') {
    if (!number_.empty()) number_.pop_back();
  } else if (key.key == 'M' || key.key == '[') {
    screen_ = Screen::kMenu;
  } else if (key.key == 'S' && !number_.empty()) {
    screen_ = Screen::kCall;
  }
}

void PhoneScreens::PressMenu(char key) {
  const int count = static_cast<int>(Icons().size());
  if (key == '<') icon_ = Wrap(icon_ - 1, count);
  if (key == '>') icon_ = Wrap(icon_ + 1, count);
  // A step of a row in the 3 x 3 grid keeps the column even when it wraps: from icon 1, up gives
  // -2, wrapped to 7.
  if (key == '^') icon_ = Wrap(icon_ - 3, count);
  if (key == 'V') icon_ = Wrap(icon_ + 3, count);
  if (DigitIndex(key) >= 0) icon_ = DigitIndex(key);
  if (Opens(key) || DigitIndex(key) >= 0) {
    screen_ = Screen::kList;
    // The list may be shorter than the one shown before, so an old entry index could lie past its
    // end.
    entry_ = 0;
  }
  if (GoesBack(key)) screen_ = Screen::kIdle;
}

void PhoneScreens::PressList(char key) {
  const int count = static_cast<int>(Icons()[static_cast<std::size_t>(icon_)].entries.size());
  if (key == '^') entry_ = Wrap(entry_ - 1, count);
  if (key == 'V') entry_ = Wrap(entry_ + 1, count);
  const int digit = DigitIndex(key);
  // A digit past the end is ignored: in a list of four, the key 5 gives index 4, which is not
  // below the count, and the screen stays.
  if (digit >= 0 && digit < count) entry_ = digit;
  if (Opens(key) || (digit >= 0 && digit < count)) screen_ = Screen::kPage;
  if (GoesBack(key)) screen_ = Screen::kMenu;
}

Picture PhoneScreens::Draw() const {
  Picture picture;
  switch (screen_) {
    case Screen::kIdle:
      DrawIdle(picture);
      break;
    case Screen::kMenu:
      DrawMenu(picture);
      break;
    case Screen::kList:
      DrawList(picture);
      break;
    case Screen::kPage:
      DrawPage(picture);
      break;
    case Screen::kCall:
      picture = Chrome("Call", "", "End");
      DrawText(picture, 4, 20, "Calling", kBlack);
      // Only the last 12 characters fit at double size: 4 + 12 * 8 = 100 of the 101 columns. Of 15
      // characters the first 3 are left out here.
      DrawText(picture, 4, 32, number_.substr(number_.size() > 12 ? number_.size() - 12 : 0), kNavy,
               2);
      break;
  }
  return picture;
}

void PhoneScreens::DrawIdle(Picture& picture) const {
  picture = Chrome("Tarnvik net", "Menu", number_.empty() ? "" : "Clear");
  // A hill under the sky of the idle screen, and the number over it.
  for (int x = 0; x < kWidth; ++x) {
    // A parabola in whole pixels: row 56 at x = 50, and 56 + 2500 / 200 = 68 at both edges, so it
    // stays above the soft keys at 72.
    const int top = 56 + (x - 50) * (x - 50) / 200;
    Fill(picture, x, top, 1, kSoftKeyTop - top, {0, 160, 0});
  }
  Fill(picture, 80, 14, 10, 10, {255, 200, 0});
  if (number_.empty()) {
    DrawText(picture, 4, 16, "12:00", kBlack, 2);
    return;
  }
  // Two rows of twelve large characters: the last ones typed.
  const std::size_t shown = number_.size() > 12 ? 12 : number_.size();
  if (number_.size() > 12) DrawText(picture, 4, 14, number_.substr(0, number_.size() - 12), kNavy);
  DrawText(picture, 4, 24, number_.substr(number_.size() - shown), kNavy, 2);
}

void PhoneScreens::DrawMenu(Picture& picture) const {
  const MenuIcon& selected = Icons()[static_cast<std::size_t>(icon_)];
  picture = Chrome(std::string(selected.name), "Select", "Back");
  constexpr int kCellWidth = 33;
  constexpr int kCellHeight = 21;
  for (int i = 0; i < static_cast<int>(Icons().size()); ++i) {
    const MenuIcon& icon = Icons()[static_cast<std::size_t>(i)];
    const int x = 1 + (i % 3) * kCellWidth;
    const int y = kTitleHeight + (i / 3) * kCellHeight;
    // Painted before the icon, which then covers the middle of the highlight: 8 + 17 + 8 = 33
    // columns and 3 + 15 + 3 = 21 rows.
    if (i == icon_) Fill(picture, x, y, kCellWidth, kCellHeight, kNavy);
    Fill(picture, x + 8, y + 3, 17, 15, icon.colour);
    Frame(picture, x + 8, y + 3, 17, 15, kBlack);
    Fill(picture, x + 13, y + 7, 7, 7, kWhite);
    DrawText(picture, x + 15, y + 8, std::string(1, icon.name[0]), kBlack);
  }
}

void PhoneScreens::DrawList(Picture& picture) const {
  const MenuIcon& icon = Icons()[static_cast<std::size_t>(icon_)];
  picture = Chrome(std::string(icon.name), "Select", "Back");
  constexpr int kRowHeight = 9;
  for (int i = 0; i < static_cast<int>(icon.entries.size()); ++i) {
    // Six rows fit: the sixth ends at 10 + 6 * 9 = 64, while a seventh would reach 73 and run into
    // the soft key bar.
    const int y = kTitleHeight + 1 + i * kRowHeight;
    const bool selected = i == entry_;
    if (selected) Fill(picture, 0, y, kWidth, kRowHeight, kNavy);
    const Rgb ink = selected ? kWhite : kBlack;
    DrawText(picture, 2, y + 2, std::to_string(i + 1), ink);
    DrawText(picture, 9, y + 2, std::string(icon.entries[static_cast<std::size_t>(i)]), ink);
  }
}

void PhoneScreens::DrawPage(Picture& picture) const {
  const MenuIcon& icon = Icons()[static_cast<std::size_t>(icon_)];
  const std::string name(icon.entries[static_cast<std::size_t>(entry_)]);
  picture = Chrome(name, "", "Back");
  Fill(picture, 4, 14, 17, 15, icon.colour);
  Frame(picture, 4, 14, 17, 15, kBlack);
  DrawText(picture, 26, 14, name, kNavy);
  DrawText(picture, 26, 22, "in " + std::string(icon.name), kBlack);
  DrawText(picture, 4, 36,
           "Item " + std::to_string(entry_ + 1) + " of " + std::to_string(icon.entries.size()),
           kBlack);
  Frame(picture, 2, 46, kWidth - 4, 22, kGrey);
  DrawText(picture, 5, 50, "Nothing to set", kBlack);
  DrawText(picture, 5, 58, "on this phone", kBlack);
}

}  // namespace phone
