// The incremental painter against the full pass it stands in for: after every pass the
// picture must be exactly what a full decode of the same text leaves.

#include <algorithm>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "picture_checks.h"
#include "screenshot/decoders.h"
#include "screenshot/pixel_format.h"
#include "screenshot/screen_painter.h"

namespace {

struct Depth {
  const char* name;
  const ColorDepth* row;
  std::size_t fetched;  // bytes a download fetches: whole blocks of 31 past the dump's end
};

const Depth kDepths[] = {
    {"black and white", ColorDepthForColours(2), 1054},
    {"256 colours", ColorDepthForColours(256), 8091},
    {"4096 colours", ColorDepthForColours(4096), 16182},
};

constexpr std::size_t kBlockChars = 2 * 31;

std::string RandomDumpText(std::mt19937& random, std::size_t bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::uniform_int_distribution<int> digit(0, 15);
  std::string text;
  for (std::size_t i = 0; i < 2 * bytes; ++i) text.push_back(kDigits[digit(random)]);
  return text;
}

// What a full pass leaves when it starts from `before`.
Picture FullPass(PixelFormat format, const std::string& text, const Picture& before,
                 bool useClearDisplay) {
  Picture picture = before;
  PaintDumpText(format, text, picture, useClearDisplay);
  return picture;
}

TEST(ScreenPainter, MatchesAFullPassAfterEveryBlock) {
  std::mt19937 random(6);
  for (const Depth& depth : kDepths) {
    for (const bool flip : {false, true}) {
      // Only 256 colours read the tick; the random test below flips it for all depths.
      if (flip && depth.row->format != PixelFormat::kColor256) continue;
      SCOPED_TRACE(std::string(depth.name) + (flip ? ", clear display flipped twice" : ""));
      const std::string dump = RandomDumpText(random, depth.fetched);
      const std::size_t blocks = depth.fetched / 31;
      ScreenPainter painter(*depth.row);
      Picture picture;
      bool clear = false;
      for (std::size_t block = 0; block < blocks; ++block) {
        if (flip && (block == blocks / 3 || block == 2 * blocks / 3)) clear = !clear;
        const std::string text = dump.substr(0, kBlockChars * (block + 1));
        const Picture expected = FullPass(depth.row->format, text, picture, clear);
        painter.Paint(text, picture, clear);
        ASSERT_TRUE(SamePicture(picture, expected)) << "after block " << block;
      }
      // The download's last pass repeats the whole text.
      const Picture expected = FullPass(depth.row->format, dump, picture, clear);
      painter.Paint(dump, picture, clear);
      ASSERT_TRUE(SamePicture(picture, expected)) << "after the last pass";
    }
  }
}

// Any text in any pieces: odd lengths, lower case, characters that are not digits, texts that
// are cut back or changed in the middle, and "Use Clear Display" ticked at random.
TEST(ScreenPainter, MatchesAFullPassForAnyTextInAnyPieces) {
  static const char kAlphabet[] = "0123456789ABCDEFabcdef G\n";
  std::mt19937 random(7);
  std::uniform_int_distribution<int> letter(0, sizeof kAlphabet - 2);
  std::uniform_int_distribution<int> percent(0, 99);
  for (const Depth& depth : kDepths) {
    SCOPED_TRACE(depth.name);
    ScreenPainter painter(*depth.row);
    Picture picture;
    std::string text;
    bool clear = false;
    int step = 0;
    while (text.size() < 2 * depth.fetched + 40) {
      const int roll = percent(random);
      if (roll < 4 && !text.empty()) {
        const std::size_t most = std::min<std::size_t>(text.size(), 300);
        text.resize(text.size() - std::uniform_int_distribution<std::size_t>(1, most)(random));
      } else if (roll < 8 && !text.empty()) {
        text[std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(random)] =
            kAlphabet[letter(random)];
      } else {
        const std::size_t most = roll < 50 ? 9 : 400;
        const std::size_t length = std::uniform_int_distribution<std::size_t>(0, most)(random);
        for (std::size_t i = 0; i < length; ++i) text.push_back(kAlphabet[letter(random)]);
      }
      if (percent(random) < 10) clear = !clear;
      const Picture expected = FullPass(depth.row->format, text, picture, clear);
      painter.Paint(text, picture, clear);
      ASSERT_TRUE(SamePicture(picture, expected))
          << "step " << step << ", " << text.size() << " characters";
      ++step;
    }
  }
}

TEST(ScreenPainter, RepaintsInFullWhenThePictureIsNotTheOneItLeft) {
  std::mt19937 random(8);
  for (const Depth& depth : kDepths) {
    SCOPED_TRACE(depth.name);
    const std::string text = RandomDumpText(random, depth.fetched);
    const std::string half = text.substr(0, text.size() / 2);

    {  // another picture object
      ScreenPainter painter(*depth.row);
      Picture first, second(101, 80);  // same size: only the object differs
      painter.Paint(half, first, false);
      const Picture expected = FullPass(depth.row->format, text, second, false);
      painter.Paint(text, second, false);
      EXPECT_TRUE(SamePicture(second, expected)) << "another picture";
    }
    {  // the same picture, resized in between
      ScreenPainter painter(*depth.row);
      Picture picture;
      painter.Paint(half, picture, false);
      picture.Resize(50, 40);
      const Picture expected = FullPass(depth.row->format, text, picture, false);
      painter.Paint(text, picture, false);
      EXPECT_TRUE(SamePicture(picture, expected)) << "resized picture";
    }
    {  // painted over by someone else, then Reset
      ScreenPainter painter(*depth.row);
      Picture picture;
      painter.Paint(half, picture, false);
      for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) picture.SetPixel(x, y, {255, 0, 0});
      painter.Reset();
      const Picture expected = FullPass(depth.row->format, text, picture, false);
      painter.Paint(text, picture, false);
      EXPECT_TRUE(SamePicture(picture, expected)) << "after Reset";
    }
  }
}

// The point of the painter: a block writes only the pixels its bytes reach. A mark far from
// the new bytes survives the pass (the contract says nothing else may paint between passes;
// the mark only shows what the pass left alone).
TEST(ScreenPainter, ANewBlockWritesOnlyThePixelsOfItsBytes) {
  std::mt19937 random(9);
  const Rgb mark{255, 0, 255};
  for (const Depth& depth : kDepths) {
    SCOPED_TRACE(depth.name);
    const std::string dump = RandomDumpText(random, depth.fetched);
    const std::string before = dump.substr(0, kBlockChars * 10);
    const std::string after = dump.substr(0, kBlockChars * 11);
    ScreenPainter painter(*depth.row);
    Picture picture;
    painter.Paint(before, picture, false);
    picture.SetPixel(100, 79, mark);
    Picture expected = FullPass(depth.row->format, after, picture, false);
    expected.SetPixel(100, 79, mark);
    painter.Paint(after, picture, false);
    EXPECT_TRUE(SamePicture(picture, expected));
  }
}

// Painting over: a second frame painted block by block over the first shows, after every
// block, the second frame where its text has arrived and the first everywhere else; once
// whole, exactly the second frame. A restart (the text begins again) paints over too.
TEST(ScreenPainter, PaintsOverThePictureThere) {
  std::mt19937 random(10);
  for (const Depth& depth : kDepths) {
    SCOPED_TRACE(depth.name);
    const std::string first = RandomDumpText(random, depth.fetched);
    const std::string second = RandomDumpText(random, depth.fetched);
    Picture shown;
    PaintDumpText(depth.row->format, first, shown, false);
    const Picture secondFrame = FullPass(depth.row->format, second, Picture(), false);

    // `base` with the pixels the text of `chars` characters covers as a full pass paints them
    // (the last one may be partly covered).
    const auto expectedAfter = [&](const Picture& base, std::size_t chars) {
      const Picture full = FullPass(depth.row->format, second.substr(0, chars), base, false);
      const std::size_t covered = depth.row->format == PixelFormat::kMono
                                      ? chars * 4  // bits, rows 104 bits wide
                                  : depth.row->format == PixelFormat::kColor256 ? (chars + 1) / 2
                                                                                : (chars + 3) / 4;
      const std::size_t stride = depth.row->format == PixelFormat::kMono ? MonoRowBits(101) : 101;
      Picture expected = base;
      for (std::size_t k = 0; k < covered; ++k) {
        const auto x = static_cast<int>(k % stride), y = static_cast<int>(k / stride);
        if (x < 101 && y < 80) expected.SetPixel(x, y, full.Pixel(x, y));
      }
      return expected;
    };

    ScreenPainter painter(*depth.row);
    painter.SetPaintOver(true);
    for (const std::size_t chars : {kBlockChars, 7 * kBlockChars + 3, kBlockChars / 2}) {
      const Picture expected = expectedAfter(shown, chars);
      painter.Paint(second.substr(0, chars), shown, false);
      ASSERT_TRUE(SamePicture(shown, expected)) << chars << " characters";
    }
    painter.Paint(second, shown, false);
    EXPECT_TRUE(SamePicture(shown, secondFrame));
  }
}

}  // namespace
