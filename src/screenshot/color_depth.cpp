/*
 * Looks up rows of the constant colour-depth table by list entry, colour count or command word,
 * and builds user-facing text from them. The lookups share one linear search, and a display type
 * code is first turned into a colour count, then into a row. The table is checked while compiling,
 * so a row that does not fit stops the build.
 */
#include "screenshot/color_depth.h"

#include <cstddef>

#include "bfb/display_services.h"
#include "front_end/setup_page.h"
#include "screenshot/picture.h"

namespace {

// Rounds up to whole bytes: 101 pixels at 1 bit give (101 + 7) / 8 = 13, and 13 * 80 rows make the
// 1040-byte dump.
constexpr int RowBytes(int bitsPerPixel) { return (Picture::kScreenWidth * bitsPerPixel + 7) / 8; }

// Each row's size, place and words agree with each other.
constexpr bool RowsAgree() {
  for (std::size_t n = 0; n < std::size(kColorDepths); ++n) {
    const ColorDepth& depth = kColorDepths[n];
    if (depth.entry != static_cast<int>(n)) return false;
    if (depth.dumpSize != RowBytes(depth.bitsPerPixel) * Picture::kScreenHeight) return false;
    // An empty `phones` is allowed, as the black-and-white row has none.
    if (depth.word.empty() || depth.name.empty()) return false;
  }
  return true;
}
static_assert(RowsAgree(), "a colour depth's entry, size or words do not fit its row");

// The first match wins; the pointer refers to the static table, so callers never free it.
template <typename Matches>
const ColorDepth* Find(const Matches& matches) {
  for (const ColorDepth& depth : kColorDepths)
    if (matches(depth)) return &depth;
  return nullptr;
}

}  // namespace

const ColorDepth* ColorDepthForEntry(int entry) {
  return Find([entry](const ColorDepth& depth) { return depth.entry == entry; });
}

const ColorDepth* ColorDepthForColours(int colours) {
  return Find([colours](const ColorDepth& depth) { return depth.colours == colours; });
}

const ColorDepth* ColorDepthForWord(std::string_view word) {
  return Find([word](const ColorDepth& depth) { return depth.word == word; });
}

const ColorDepth* SelectedColorDepth(const SetupPage& setup) {
  return ColorDepthForEntry(setup.ColorDepthIndex());
}

int DisplayTypeColours(const std::string& code, const SetupPage& setup) {
  const int listed = ListedDisplayColours(code, setup);
  return listed != -1 ? listed : KnownDisplayColours(code);
}

const ColorDepth* ColorDepthForDisplayType(const std::string& code, const SetupPage& setup) {
  // An unknown code arrives as -1, which equals no row's count and so ends as nullptr.
  return ColorDepthForColours(DisplayTypeColours(code, setup));
}

std::string WrongDepthWarning(const ColorDepth& reported, const ColorDepth& chosen) {
  std::string text = "the display has ";
  text.append(reported.name);
  text.append(", not ");
  text.append(chosen.name);
  text.append(": the picture will be wrong; choose \"");
  text.append(reported.entryText);
  text.append("\" as the colour depth");
  return text;
}

std::string ColorDepthWords() {
  std::string words;
  const std::size_t count = std::size(kColorDepths);
  for (std::size_t n = 0; n < count; ++n) {
    // With three rows, n = 1 adds a comma and n = 2, the last, adds " or ".
    if (n > 0) words += n + 1 == count ? " or " : ", ";
    words += kColorDepths[n].word;
  }
  return words;
}
