/*
 * Lookups over the atlas's plain vectors, where a screen's number is its index in `screens` and
 * each move names its two screens by that index. Identify compares pictures through MaskOf, and
 * Route walks the recorded moves breadth first. Every function here leaves the atlas as it is, and
 * the searches scan from the front.
 */
#include "explore/atlas.h"

#include <climits>
#include <deque>

std::string Atlas::Id(int screen) {
  // Appended, not "s" + the number: GCC 12 at -O3 warns of an overlap that cannot be.
  std::string id(1, 's');
  id += std::to_string(screen);
  return id;
}

std::optional<int> Atlas::ScreenOfId(const std::string& id) const {
  if (id.size() < 2 || id[0] != 's') return std::nullopt;
  int number = 0;
  for (std::size_t i = 1; i < id.size(); ++i) {
    // Checked before the multiplication, the limit keeps the number at 1000009 at most, so a long
    // run of digits cannot overflow.
    if (id[i] < '0' || id[i] > '9' || number > 100000) return std::nullopt;
    number = number * 10 + (id[i] - '0');
  }
  // Writing the number back refuses leading zeros: "s03" reads as 3, whose id is "s3".
  if (Id(number) != id || number >= static_cast<int>(screens.size())) return std::nullopt;
  return number;
}

std::optional<int> Atlas::ScreenOfPath(const std::string& path) const {
  for (std::size_t i = 0; i < screens.size(); ++i)
    if (screens[i].path == path) return static_cast<int>(i);
  return std::nullopt;
}

ScreenMask Atlas::MaskOf(int screen) const {
  ScreenMask mask = everywhere;
  mask.Add(screens[static_cast<std::size_t>(screen)].mask);
  return mask;
}

std::optional<int> Atlas::Identify(const Picture& picture) const {
  std::optional<int> best;
  int fewest = INT_MAX;
  for (int i = 0; i < static_cast<int>(screens.size()); ++i) {
    const Picture& shown = screens[static_cast<std::size_t>(i)].picture;
    if (DifferingPixels(picture, shown, MaskOf(i)) != 0) continue;
    const int overall = DifferingPixels(picture, shown, {});
    // Only a smaller count replaces the best, so of equals the lowest-numbered screen stays.
    if (overall < fewest) {
      fewest = overall;
      best = i;
    }
  }
  return best;
}

std::optional<int> Atlas::MoveTo(int from, char key) const {
  for (const AtlasMove& move : moves)
    if (move.from == from && move.key == key) return move.to;
  return std::nullopt;
}

std::optional<std::string> Atlas::Route(int from, int to) const {
  std::vector<std::optional<std::string>> keys(screens.size());
  keys[static_cast<std::size_t>(from)] = "";
  std::deque<int> next{from};
  while (!next.empty()) {
    const int at = next.front();
    next.pop_front();
    if (at == to) return keys[static_cast<std::size_t>(at)];
    for (const AtlasMove& move : moves) {
      // A screen that has keys was reached by no more moves than this, so its first route stands
      // and loops in the menus end.
      if (move.from != at || keys[static_cast<std::size_t>(move.to)]) continue;
      keys[static_cast<std::size_t>(move.to)] = *keys[static_cast<std::size_t>(at)] + move.key;
      next.push_back(move.to);
    }
  }
  return std::nullopt;
}

int Atlas::DeepestScreen() const {
  int deepest = 0;
  for (const AtlasScreen& screen : screens) deepest = std::max(deepest, screen.depth);
  return deepest;
}
