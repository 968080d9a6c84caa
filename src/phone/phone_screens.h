#pragma once
// The screens of the keypad phone (--keypad), driven by its keys, drawn as 101 x 80 pictures
// that the phone encodes in its colour depth:
//   idle:  the network name and the number typed so far (up to 24 characters, the last ones
//          shown large); 0-9 * # + and typed text add to it, C Y or ] take the last one back,
//          E clears it, M or [ opens the menu, S with a number shows the call page.
//   menu:  nine icons in a grid of 3 x 3 with the selected one's name in the title; < > move
//          by one, ^ V by a row (both wrap); 1-9 open that icon, M [ or S the selected one;
//          C or ] go back to idle.
//   list:  the entries of a menu icon, the selected one highlighted; ^ V move (wrap); 1-9
//          open that entry, M [ or S the selected one; C or ] go back to the menu.
//   page:  an entry's page: its name, its place in the list and the icon's name; C or ]
//          go back to the list.
//   call:  "calling" and the number; E or ] ends it (back to idle, the number kept).
// E goes back to idle from every screen (clearing the number, unless it ends a call). W (a pause)
// and keys a screen has no use for change nothing.

#include <string>

#include "screenshot/picture.h"

namespace phone {

// One key press: a key of the keypad (upper case), or a character typed as text.
struct PhoneKey {
  char key = 0;
  bool typed = false;
};

class PhoneScreens {
 public:
  enum class Screen { kIdle, kMenu, kList, kPage, kCall };

  void Press(PhoneKey key);
  Picture Draw() const;

  Screen Current() const { return screen_; }
  const std::string& Number() const { return number_; }

 private:
  void PressIdle(PhoneKey key);
  void PressMenu(char key);
  void PressList(char key);
  void DrawIdle(Picture& picture) const;
  void DrawMenu(Picture& picture) const;
  void DrawList(Picture& picture) const;
  void DrawPage(Picture& picture) const;

  Screen screen_ = Screen::kIdle;
  std::string number_;
  int icon_ = 0;   // selected in the menu
  int entry_ = 0;  // selected in the list
};

}  // namespace phone
