#pragma once
// Two atlases of one phone (two firmware versions, say) compared screen by screen, the screens
// matched by their paths: added (a path only the new one has), removed (only the old one) and
// changed (a picture that differs outside both screens' masks: a ticking clock is no change).
// Its files, written beside each other in a folder of their own:
//   compare.json     {"added": [...], "removed": [...], "changed": [...]}, each
//                    {"path", "old", "new"} with the screens' ids (null where there is none)
//   <old>-<new>.png  for each changed screen, the new picture greyed with every changed pixel
//                    marked in red
//   index.html       the changes side by side: old, new and the difference

#include <optional>
#include <string>
#include <vector>

#include "explore/atlas.h"
#include "explore/atlas_files.h"

struct ScreenChange {
  std::string path;
  std::optional<int> before;  // the old atlas's screen
  std::optional<int> after;   // the new atlas's screen
};

struct AtlasComparison {
  std::vector<ScreenChange> added, removed, changed;
  std::vector<Picture> differences;  // one a changed screen
};

AtlasComparison CompareAtlases(const Atlas& before, const Atlas& after);

std::string ComparisonJson(const AtlasComparison& comparison);
std::vector<AtlasFile> ComparisonFiles(const AtlasComparison& comparison, const Atlas& before,
                                       const Atlas& after);
