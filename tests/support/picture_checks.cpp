/*
 * Builds dump texts and compares pictures for tests. Both comparisons check the size first, then
 * walk the pixels row by row, counting all differences but describing just the first five, so that
 * a wholly wrong picture still gives a short message.
 */
#include "picture_checks.h"

#include <cstdio>
#include <map>

namespace {

std::string Describe(Rgb c) {
  char text[32];
  std::snprintf(text, sizeof text, "(%d, %d, %d)", c.r, c.g, c.b);
  return text;
}

}  // namespace

// The result points into the list that ColorDepths() gives, so it is not the caller's to free.
const ColorDepth* DepthOfDumpSize(std::size_t dumpSize) {
  for (const ColorDepth& depth : ColorDepths())
    if (static_cast<std::size_t>(depth.dumpSize) == dumpSize) return &depth;
  return nullptr;
}

// GoogleTest finds this by its name and prints a colour as numbers in a failed expectation.
void PrintTo(const Rgb& colour, std::ostream* os) { *os << Describe(colour); }

std::string DumpText(std::size_t size,
                     const std::vector<std::pair<std::size_t, std::uint8_t>>& bytes) {
  std::vector<std::uint8_t> dump(size, 0);
  // An index past the size throws, and a later pair for the same index wins: size 2 with byte 1
  // set to 0xA5 gives "00A5".
  for (const auto& [index, value] : bytes) dump.at(index) = value;
  static const char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::uint8_t value : dump) {
    text.push_back(kDigits[value >> 4]);
    text.push_back(kDigits[value & 15]);
  }
  return text;
}

testing::AssertionResult ShowsScreen(const Picture& picture, const std::vector<PixelAt>& pixels,
                                     Rgb rest) {
  if (picture.Width() != Picture::kScreenWidth || picture.Height() != Picture::kScreenHeight)
    return testing::AssertionFailure()
           << "picture is " << picture.Width() << " x " << picture.Height() << ", not 101 x 80";
  // Keyed by position so each pixel is looked up as the walk reaches it; a position listed twice
  // keeps its last colour.
  std::map<std::pair<int, int>, Rgb> expected;
  for (const PixelAt& p : pixels) expected[{p.x, p.y}] = p.colour;
  int wrong = 0;
  auto failure = testing::AssertionFailure();
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const auto it = expected.find({x, y});
      const Rgb want = it == expected.end() ? rest : it->second;
      const Rgb got = picture.Pixel(x, y);
      if (got == want) continue;
      // The count goes on past five, as the closing text gives the total.
      if (++wrong <= 5)
        failure << "pixel (" << x << ", " << y << ") is " << Describe(got) << ", expected "
                << Describe(want) << "; ";
    }
  }
  if (wrong == 0) return testing::AssertionSuccess();
  return failure << wrong << " pixels differ";
}

testing::AssertionResult SamePicture(const Picture& actual, const Picture& expected) {
  // Unequal sizes end here, since the walk reads both pictures at the same coordinates.
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height())
    return testing::AssertionFailure()
           << "size " << actual.Width() << " x " << actual.Height() << ", expected "
           << expected.Width() << " x " << expected.Height();
  if (actual == expected) return testing::AssertionSuccess();
  int wrong = 0;
  auto failure = testing::AssertionFailure();
  for (int y = 0; y < actual.Height(); ++y) {
    for (int x = 0; x < actual.Width(); ++x) {
      if (actual.Pixel(x, y) == expected.Pixel(x, y)) continue;
      if (++wrong <= 5)
        failure << "pixel (" << x << ", " << y << ") is " << Describe(actual.Pixel(x, y))
                << ", expected " << Describe(expected.Pixel(x, y)) << "; ";
    }
  }
  if (wrong == 0) return testing::AssertionSuccess();
  return failure << wrong << " pixels differ";
}
