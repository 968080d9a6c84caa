/*
 * Picks the colour depth to download from the user's choice and the display type, and puts the
 * outcome in words. A named depth wins and brings at most a warning; without one the reported
 * depth is used, or a problem says why there is none.
 */
#include "cli/color_depth_choice.h"

#include "screenshot/selected_dump_size.h"

namespace {

constexpr char kNameIt[] = "name the depth with --colors bw, 256 or 4096";
// Indexed by colour-depth entry, so the order must match the cases of ColorDepthName and a named
// entry must be 0 to 2.
constexpr const char* kColorsValues[] = {"bw", "256", "4096"};

}  // namespace

std::string ColorDepthName(int index) {
  switch (index) {
    case 0:
      return "black and white";
    case 1:
      return "256 colours";
    case 2:
      return "4096 colours";
    default:
      return "no colour depth";
  }
}

ColorDepthChoice ChooseColorDepth(std::optional<int> named, const DisplayType& display) {
  const int reported = display.colours == -1 ? -1 : ColorDepthIndexFor(display.colours);
  ColorDepthChoice choice;
  if (named) {
    choice.index = *named;
    // Entry 1 named with 2 reported warns; an unknown depth (-1) cannot disagree.
    if (reported >= 0 && reported != *named)
      choice.warning = "the phone reports display type " + display.code + " (" +
                       ColorDepthName(reported) + "); capturing as --colors " +
                       kColorsValues[*named] + " asks";
    return choice;
  }
  choice.index = reported;
  // The empty code comes first, as the other messages quote the code.
  if (display.code.empty())
    choice.problem = std::string("the phone reported no display type; ") + kNameIt;
  else if (display.colours == -1)
    choice.problem = "unknown display type " + display.code +
                     ": add it to the \"Display Typ\" section of the settings file, or " + kNameIt;
  else if (reported < 0)
    choice.problem = "display type " + display.code + " has " + std::to_string(display.colours) +
                     " colours, a depth this program does not decode; " + kNameIt;
  return choice;
}
