#pragma once
// The colour depth a capture downloads, from --colors and the display type the phone reports.
// "auto" (no --colors) takes the depth of the display type; a depth the user named is taken as
// it is, with a warning when the phone's display type says otherwise.

#include <string>

#include "screenshot/capture_workflow.h"

struct ColorDepthChoice {
  const ColorDepth* depth = nullptr;  // the depth to download, none when there is none
  std::string warning;  // one line when the named depth disagrees with the display type
  std::string problem;  // why there is no depth: names the code and --colors
};

// `named`: the depth --colors named, nullptr for auto. `settingsFile`: where the display types
// were read from, named in the problem of a code it lacks.
ColorDepthChoice ChooseColorDepth(const ColorDepth* named, const DisplayType& display,
                                  const std::string& settingsFile);
