/*
 * Weighs a depth named by the user against the one the phone's colour count leads to. A named
 * depth wins and can only add a warning; without one the reported depth is taken, and a problem
 * text is filled in exactly when that is missing.
 */
#include "screenshot/color_depth_choice.h"

#include "screenshot/color_depth.h"

namespace {

std::string NameIt() { return "name the depth with --colors " + ColorDepthWords(); }

}  // namespace

ColorDepthChoice ChooseColorDepth(const ColorDepth* named, const DisplayType& display,
                                  const std::string& settingsFile) {
  const ColorDepth* reported = ColorDepthForColours(display.colours);
  ColorDepthChoice choice;
  if (named) {
    choice.depth = named;
    // Compares addresses, not contents, so `named` has to point into kColorDepths; a copied row
    // would count as a disagreement.
    if (reported && reported != named)
      choice.warning = "the phone reports display type " + display.code + " (" +
                       std::string(reported->name) + "); capturing as --colors " +
                       std::string(named->word) + " asks";
    return choice;
  }
  choice.depth = reported;
  // The empty code is tested first, because the later messages quote the code and would show a
  // gap.
  if (display.code.empty())
    choice.problem = "the phone reported no display type; " + NameIt();
  else if (display.colours == -1)
    choice.problem = "unknown display type " + display.code +
                     ": add it to the \"Display Typ\" section of " +
                     (settingsFile.empty() ? std::string("the settings file") : settingsFile) +
                     ", or " + NameIt();
  else if (!reported)
    choice.problem = "display type " + display.code + " has " + std::to_string(display.colours) +
                     " colours, a depth this program does not decode; " + NameIt();
  return choice;
}
