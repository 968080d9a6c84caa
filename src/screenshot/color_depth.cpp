/*
 * Finds rows of the colour-depth table by entry, colour count, word or code, through one linear
 * search, and builds the sentences that name depths. A compile-time check first proves that these
 * keys are unique, so a lookup matches one row at most. A display type becomes a depth in two
 * moves, code to colour count and then count to row, which lets the settings file overrule what
 * the table says of a code.
 */
#include "screenshot/color_depth.h"

#include <cstddef>

#include "bfb/display_services.h"
#include "front_end/setup_page.h"
#include "screenshot/picture.h"

namespace {

// Two upper-case hexadecimal digits, as DisplayTypeCode writes a reply's code.
constexpr bool IsDisplayTypeCode(std::string_view code) {
  const auto digit = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
  return code.size() == 2 && digit(code[0]) && digit(code[1]);
}

// Rounds a row up to whole bytes: 101 pixels at 1 bit give (101 + 7) / 8 = 13 bytes, and 80 such
// rows make the 1040 of the first entry.
constexpr int RowBytes(int bitsPerPixel) { return (Picture::kScreenWidth * bitsPerPixel + 7) / 8; }

// Each row's size, place and words agree with each other.
constexpr bool RowsAgree() {
  for (std::size_t n = 0; n < std::size(kColorDepths); ++n) {
    const ColorDepth& depth = kColorDepths[n];
    // A row put in the middle of the table needs the later entries renumbered, or the build stops
    // here.
    if (depth.entry != static_cast<int>(n)) return false;
    if (depth.dumpSize != RowBytes(depth.bitsPerPixel) * Picture::kScreenHeight) return false;
    if (depth.word.empty() || depth.name.empty() || depth.developerText.empty()) return false;
    if (!IsDisplayTypeCode(depth.displayType)) return false;
    // Comparing with the earlier rows alone still covers each pair once. A duplicate key would
    // leave the later row unreachable, since Find stops at the first match.
    for (std::size_t other = 0; other < n; ++other)
      if (kColorDepths[other].displayType == depth.displayType ||
          kColorDepths[other].colours == depth.colours || kColorDepths[other].word == depth.word)
        return false;
  }
  return true;
}
static_assert(RowsAgree(),
              "a colour depth's entry, size, words or code do not fit its row, or another row "
              "has its code, colours or word");

// The pointer leads into the constant table itself, so it stays valid for the whole run and two
// results can be compared by address.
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

const ColorDepth* ColorDepthForCode(std::string_view code) {
  return Find([code](const ColorDepth& depth) { return depth.displayType == code; });
}

const ColorDepth* SelectedColorDepth(const SetupPage& setup) {
  return ColorDepthForEntry(setup.ColorDepthIndex());
}

int DisplayTypeColours(const std::string& code, const SetupPage& setup) {
  const int listed = ListedDisplayColours(code, setup);
  // A listed count wins even when no row has it; ColorDepthForDisplayType then finds no depth,
  // although the code itself may have a row.
  if (listed != -1) return listed;
  const ColorDepth* known = ColorDepthForCode(code);
  return known ? known->colours : -1;
}

const ColorDepth* ColorDepthForDisplayType(const std::string& code, const SetupPage& setup) {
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
    // With three rows, n = 1 puts ", " before its word and n = 2, the last, puts " or ".
    if (n > 0) words += n + 1 == count ? " or " : ", ";
    words += kColorDepths[n].word;
  }
  return words;
}

std::string DeveloperDisplayTypeText(const std::string& code) {
  const ColorDepth* depth = ColorDepthForCode(code);
  return depth ? std::string(depth->developerText) : std::string("unknown display");
}
