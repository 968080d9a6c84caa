#pragma once
// The colour depth a capture downloads, from --colors and the display type the phone reports.
// "auto" (no --colors) takes the depth of the display type; a depth the user named is taken as
// it is, with a warning when the phone's display type says otherwise.

#include <optional>
#include <string>

#include "screenshot/capture_workflow.h"

struct ColorDepthChoice {
  int index = -1;       // colour-depth entry to download, -1 for none
  std::string warning;  // one line when the named depth disagrees with the display type
  std::string problem;  // why there is no depth (index -1): names the code and --colors
};

// `named`: the entry --colors named, nullopt for auto.
ColorDepthChoice ChooseColorDepth(std::optional<int> named, const DisplayType& display);

// "black and white", "256 colours" or "4096 colours" for a colour-depth entry.
std::string ColorDepthName(int index);
