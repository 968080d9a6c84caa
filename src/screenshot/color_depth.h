#pragma once
// The colour depths of the phone's display: one row each, with every form a depth takes in
// this program. Everything that names, sizes, recognises or decodes a depth reads it from here,
// so that a further depth is one more row and its decoder (a PixelFormat, pixel_format.h, over
// a function of decoders.h).
//
// The BFB layer below knows how to ask for the display type and read its code, but not what a
// code means: that is this table's. So the codes the supported phones report, the colours they
// stand for when the settings file lists none, and the developer step's words for each
// ("b / w") live in the rows, and the BFB steps that need them take them as a parameter
// (developer_steps::ShowDisplayType takes DeveloperDisplayTypeText). The virtual phone and the
// installed defaults (the "Display Typ" section of the shipped tarnvik.INI) are the other side
// of the cable and keep their own copies; the tests hold them to the table.

#include <span>
#include <string>
#include <string_view>

#include "screenshot/pixel_format.h"

class SetupPage;

struct ColorDepth {
  int entry;                       // its place in the setup page's colour-depth list
  std::string_view entryText;      // that list's text
  int colours;                     // colours the display shows: a display type's count, and the
                                   // value the installed defaults list under `displayType`
  int dumpSize;                    // bytes of a whole screen dump
  int bitsPerPixel;                // 1 (rows padded to whole bytes), 8 or 16
  std::string_view word;           // the command line's and the page's name: --colors bw
  std::string_view name;           // in sentences: "256 colours"
  std::string_view phones;         // the phones that have it, for lists ("" when none is named)
  std::string_view displayType;    // the code its phones report: two upper-case hex digits
  std::string_view developerText;  // what the "DisplayType?" step shows for that code
  PixelFormat format;              // the decoder
};

// In the order of the setup page's list (entry n is row n).
inline constexpr ColorDepth kColorDepths[] = {
    {0, "(black / white) (101 * 80)", 2, 1040, 1, "bw", "black and white", "", "12", "b / w",
     PixelFormat::kMono},
    {1, "256 (101 * 80) (S55)", 256, 8080, 8, "256", "256 colours", "S55", "21", "256 Farben",
     PixelFormat::kColor256},
    {2, "4096 (101 * 80) (SL55, M55, A60, C60, ...)", 4096, 16160, 16, "4096", "4096 colours",
     "SL55, M55, A60, C60, ...", "22", "4096 Farben", PixelFormat::kColor4096},
};

// The rows as a range.
constexpr std::span<const ColorDepth> ColorDepths() { return kColorDepths; }

// Lookups; each gives nullptr when no row matches (no depth this program decodes).
const ColorDepth* ColorDepthForEntry(int entry);
const ColorDepth* ColorDepthForColours(int colours);
const ColorDepth* ColorDepthForWord(std::string_view word);
// The row whose phones report display type `code`, without a look at the settings file.
const ColorDepth* ColorDepthForCode(std::string_view code);

// The depth chosen on the setup page (its ColorDepthIndex entry); nullptr when none is.
const ColorDepth* SelectedColorDepth(const SetupPage& setup);

// The colours of display type `code` (two hex digits): the settings' "Display Typ" list first,
// else the colours of the row of that code; -1 when neither knows it.
int DisplayTypeColours(const std::string& code, const SetupPage& setup);

// The depth of display type `code` by those colours; nullptr when there is none.
const ColorDepth* ColorDepthForDisplayType(const std::string& code, const SetupPage& setup);

// Said when the phone's display type names another depth than the one chosen: the download
// then decodes the dump of the wrong size with the wrong decoder, and the picture is garbage.
// Names the entry of the setup page's list that fits.
std::string WrongDepthWarning(const ColorDepth& reported, const ColorDepth& chosen);

// The words for a sentence: "bw, 256 or 4096".
std::string ColorDepthWords();

// What the "DisplayType?" developer step shows for display type `code`: the developer text of
// the row of that code, "unknown display" for any other code (the empty one of a reply too
// short to carry one included). The settings file plays no part.
std::string DeveloperDisplayTypeText(const std::string& code);
