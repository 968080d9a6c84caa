#pragma once
// The map of a phone's menus: its screens (each with the picture it shows, the shortest keys
// that lead to it from the idle screen, and what moves on it by itself), the moves between
// them (a key pressed on one screen and the screen it led to), and the moves left untried when
// the exploration stopped early. Screen 0 is the idle screen; ids are "s0", "s1", ... in the
// order the screens were found.

#include <optional>
#include <string>
#include <vector>

#include "explore/screen_mask.h"
#include "screenshot/picture.h"

struct AtlasScreen {
  std::string path;  // the keys from the idle screen
  int depth = 0;     // the path's length
  bool animated = false;
  Picture picture;
  ScreenMask mask;  // what moves on it by itself (besides Atlas::everywhere)
};

struct AtlasMove {
  int from = 0;
  char key = 0;
  int to = 0;
};

struct UntriedMove {
  int from = 0;
  char key = 0;
};

struct PhoneName {
  std::string model;
  std::string firmware;
};

struct Atlas {
  std::vector<AtlasScreen> screens;
  std::vector<AtlasMove> moves;
  std::vector<UntriedMove> untried;
  std::vector<std::string> avoided;  // paths not entered, at the user's word
  ScreenMask everywhere;             // left out on every screen: the idle screen's changing rows
  std::string keys;                  // the keys each screen was tried with
  double seconds = 0;                // the time spent exploring, over every resumed run
  PhoneName phone;

  static std::string Id(int screen);
  // "s3" -> 3; nothing for a text that names no screen of this atlas.
  std::optional<int> ScreenOfId(const std::string& id) const;
  std::optional<int> ScreenOfPath(const std::string& path) const;

  // What is left out when a picture is compared with the screen.
  ScreenMask MaskOf(int screen) const;
  // The screen `picture` shows: one it agrees with outside that screen's mask (of several,
  // the one it differs least from overall); nothing when it is none of them.
  std::optional<int> Identify(const Picture& picture) const;
  // The screen a move leads to; nothing when it has not been tried.
  std::optional<int> MoveTo(int from, char key) const;
  // The keys of the fewest recorded moves from `from` to `to`; nothing when none lead there.
  std::optional<std::string> Route(int from, int to) const;
  int DeepestScreen() const;
};
