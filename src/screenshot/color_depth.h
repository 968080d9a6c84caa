#pragma once
// The colour depths of the phone's display: one row each, with every form a depth takes in
// this program. Everything that names, sizes or decodes a depth reads it from here, so that a
// further depth is one more row (and its decoder, pixel_format.h).

#include <span>
#include <string>
#include <string_view>

#include "screenshot/pixel_format.h"

class SetupPage;

struct ColorDepth {
  int entry;                   // its place in the setup page's colour-depth list
  std::string_view entryText;  // that list's text
  int colours;                 // colours the display shows: a display type's count
  int dumpSize;                // bytes of a whole screen dump
  int bitsPerPixel;            // 1 (rows padded to whole bytes), 8 or 16
  std::string_view word;       // the command line's and the page's name: --colors bw
  std::string_view name;       // in sentences: "256 colours"
  std::string_view phones;     // the phones that have it, for lists ("" when none is named)
  PixelFormat format;          // the decoder
};

// In the order of the setup page's list (entry n is row n).
inline constexpr ColorDepth kColorDepths[] = {
    {0, "(black / white) (101 * 80)", 2, 1040, 1, "bw", "black and white", "", PixelFormat::kMono},
    {1, "256 (101 * 80) (S55)", 256, 8080, 8, "256", "256 colours", "S55", PixelFormat::kColor256},
    {2, "4096 (101 * 80) (SL55, M55, A60, C60, ...)", 4096, 16160, 16, "4096", "4096 colours",
     "SL55, M55, A60, C60, ...", PixelFormat::kColor4096},
};

// The rows as a range.
constexpr std::span<const ColorDepth> ColorDepths() { return kColorDepths; }

// Lookups; each gives nullptr when no row matches (no depth this program decodes).
const ColorDepth* ColorDepthForEntry(int entry);
const ColorDepth* ColorDepthForColours(int colours);
const ColorDepth* ColorDepthForWord(std::string_view word);

// The depth chosen on the setup page (its ColorDepthIndex entry); nullptr when none is.
const ColorDepth* SelectedColorDepth(const SetupPage& setup);

// The colours of display type `code` (two hex digits): the settings' "Display Typ" list first,
// else the codes of the supported phones; -1 when neither knows it.
int DisplayTypeColours(const std::string& code, const SetupPage& setup);

// The depth of display type `code` by those colours; nullptr when there is none.
const ColorDepth* ColorDepthForDisplayType(const std::string& code, const SetupPage& setup);

// Said when the phone's display type names another depth than the one chosen: the download
// then decodes the dump of the wrong size with the wrong decoder, and the picture is garbage.
// Names the entry of the setup page's list that fits.
std::string WrongDepthWarning(const ColorDepth& reported, const ColorDepth& chosen);

// The words for a sentence: "bw, 256 or 4096".
std::string ColorDepthWords();
