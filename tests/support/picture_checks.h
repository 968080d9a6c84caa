#pragma once
// Helpers of the screenshot tests: dump texts built from a few bytes, and picture comparisons
// that name the first pixels that differ.

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "screenshot/color_depth.h"
#include "screenshot/picture.h"

void PrintTo(const Rgb& colour, std::ostream* os);

// The colour depth whose whole dump is `dumpSize` bytes, nullptr for none: for tests that hold
// a dump of the phone's and want the picture its depth decodes.
const ColorDepth* DepthOfDumpSize(std::size_t dumpSize);

// A dump text of `size` bytes of zero, with the given bytes set, in upper-case hex.
std::string DumpText(std::size_t size,
                     const std::vector<std::pair<std::size_t, std::uint8_t>>& bytes = {});

struct PixelAt {
  int x;
  int y;
  Rgb colour;
};

// The picture is 101 x 80; the listed pixels have their colour and every other one `rest`.
testing::AssertionResult ShowsScreen(const Picture& picture, const std::vector<PixelAt>& pixels,
                                     Rgb rest);

// Same size and every pixel alike.
testing::AssertionResult SamePicture(const Picture& actual, const Picture& expected);
