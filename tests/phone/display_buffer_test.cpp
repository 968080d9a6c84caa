// The display buffer the phone serves: the colours its values decode to, the byte layout of
// each depth, and that encoding picks values that decode to the nearest colour.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bfb/hex_frame.h"

#include "phone/display_colours.h"
#include "phone/display_encoder.h"
#include "phone/test_card.h"
#include "phone/virtual_phone.h"
#include "screenshot/color_depth.h"

namespace phone {
namespace {

// The value is wide enough for a 16-bit word or a byte; the tests narrow it when they call the
// decoder.
struct ColourCase {
  unsigned value;
  Rgb colour;
};

// In general a word holds four bits each of red, green and blue, and a channel shows as its four
// bits times 17: 0x123 gives 17, 34, 51. The top four bits do not count, so 0xF123 looks the same.
// Some words leave this pattern and are pinned here: 0x100 is black, 0x200 is a dark grey, and
// full green shows as 238 when blue is 0 but as 255 in 0x0F1.
TEST(DisplayColours, FourThousandColourWordsShowTheDecodersColours) {
  const ColourCase cases[] = {
      {0x000, {0, 0, 0}},        {0xF000, {0, 0, 0}},    {0xFFF, {255, 255, 255}},
      {0xFFFF, {255, 255, 255}}, {0x123, {17, 34, 51}},  {0xF123, {17, 34, 51}},
      {0x0F0, {0, 238, 0}},      {0x0F1, {0, 255, 17}},  {0x010, {0, 0, 0}},
      {0x100, {0, 0, 0}},        {0x200, {17, 17, 17}},  {0x300, {51, 0, 0}},
      {0xF00, {255, 0, 0}},      {0xFF0, {255, 238, 0}}, {0x0FF, {0, 255, 255}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ShownColour4096(static_cast<std::uint16_t>(c.value)), c.colour)
        << std::hex << "word 0x" << c.value;
}

// The flag picks the map: false is tinted, true is clear. Value 0 is black only on the clear map;
// the tinted one shows {81, 25, 95}. On both maps 0xC0 is pure green, far from its tinted
// neighbour 0xC1, so colours cannot be worked out from the bits alone.
TEST(DisplayColours, TwoHundredFiftySixColourBytesShowTheTintedAndClearMaps) {
  const ColourCase tinted[] = {{0x00, {81, 25, 95}},  {0xFF, {235, 235, 208}},
                               {0xE0, {235, 25, 95}}, {0x03, {81, 25, 208}},
                               {0xC0, {0, 255, 0}},   {0xC1, {213, 25, 115}}};
  const ColourCase clear[] = {{0x00, {0, 0, 0}},     {0xFF, {255, 255, 255}}, {0xE0, {255, 0, 0}},
                              {0x1C, {0, 255, 145}}, {0x03, {0, 0, 109}},     {0x04, {0, 36, 145}},
                              {0xC0, {0, 255, 0}}};
  for (const auto& c : tinted)
    EXPECT_EQ(ShownColour256(static_cast<std::uint8_t>(c.value), false), c.colour)
        << std::hex << "tinted 0x" << c.value;
  for (const auto& c : clear)
    EXPECT_EQ(ShownColour256(static_cast<std::uint8_t>(c.value), true), c.colour)
        << std::hex << "clear 0x" << c.value;
}

// One pixel set apart from the rest lands on exactly the bytes its position names.
// The phone is the other side of the cable and keeps its own copy of the display type codes;
// every depth of the program's table must be one it serves, with that depth's buffer and code.
TEST(DisplayEncoder, ServesEveryDepthOfTheTableWithItsCode) {
  for (const ::ColorDepth& row : ColorDepths()) {
    SCOPED_TRACE(row.word);
    const std::optional<ColorDepth> depth = DepthForWord(row.word);
    ASSERT_TRUE(depth) << "the virtual phone has no encoder for this depth";
    EXPECT_EQ(&DepthRow(*depth), &row);
    EXPECT_EQ(DisplayBufferSize(*depth), static_cast<std::size_t>(row.dumpSize));
    EXPECT_EQ(BytesToHex(std::string(1, static_cast<char>(DefaultDisplayType(*depth)))),
              row.displayType);
  }
}

// One pixel set apart from the rest lands on exactly the bytes its position names.
TEST(DisplayEncoder, PutsEachPixelAtItsPlaceInTheLayout) {
  struct Case {
    ColorDepth depth;
    Rgb background;
    Rgb pixel;
    int x, y;
    std::vector<std::pair<std::size_t, std::uint8_t>> bytes;  // offset, value; others as bg
  };
  const Rgb white{255, 255, 255}, black{0, 0, 0};
  // Black and white packs eight pixels to a byte, leftmost in the highest bit, with a set bit for
  // black. A row of 101 pixels takes 13 bytes, so pixel (100, 79) is in byte 79 * 13 + 12 = 1039,
  // at bit 0x80 >> 4 = 0x08. With 256 colours the offset is y * 101 + x, here 8079. With 4096 it
  // is twice that, 16158, and the low byte of the word comes first.
  const Case cases[] = {
      {ColorDepth::kBlackWhite, white, black, 0, 0, {{0, 0x80}}},
      {ColorDepth::kBlackWhite, white, black, 7, 0, {{0, 0x01}}},
      {ColorDepth::kBlackWhite, white, black, 100, 0, {{12, 0x08}}},
      {ColorDepth::kBlackWhite, white, black, 0, 1, {{13, 0x80}}},
      {ColorDepth::kBlackWhite, white, black, 100, 79, {{1039, 0x08}}},
      {ColorDepth::k256, {81, 25, 95}, {235, 25, 95}, 0, 0, {{0, 0xE0}}},
      {ColorDepth::k256, {81, 25, 95}, {235, 25, 95}, 100, 0, {{100, 0xE0}}},
      {ColorDepth::k256, {81, 25, 95}, {235, 25, 95}, 0, 1, {{101, 0xE0}}},
      {ColorDepth::k256, {81, 25, 95}, {235, 25, 95}, 100, 79, {{8079, 0xE0}}},
      {ColorDepth::k4096, black, {17, 34, 51}, 0, 0, {{0, 0x23}, {1, 0x01}}},
      {ColorDepth::k4096, black, {17, 34, 51}, 100, 0, {{200, 0x23}, {201, 0x01}}},
      {ColorDepth::k4096, black, {17, 34, 51}, 0, 1, {{202, 0x23}, {203, 0x01}}},
      {ColorDepth::k4096, black, {17, 34, 51}, 100, 79, {{16158, 0x23}, {16159, 0x01}}},
  };
  for (const auto& c : cases) {
    Picture picture(101, 80);
    // A new picture is black, which is not what value 0 shows in black and white or on the tinted
    // map, so the background has to be painted over all of it.
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 101; ++x) picture.SetPixel(x, y, c.background);
    picture.SetPixel(c.x, c.y, c.pixel);
    const std::vector<std::uint8_t> buffer = EncodeDisplay(picture, c.depth, false);
    // The size has to be right before going on: the expected buffer copies it, and the offsets
    // below are written without a bounds check.
    ASSERT_EQ(buffer.size(), DisplayBufferSize(c.depth));
    std::vector<std::uint8_t> expected(buffer.size(), 0);  // every background is value 0
    for (const auto& [offset, value] : c.bytes) expected[offset] = value;
    EXPECT_EQ(buffer, expected) << "depth " << static_cast<int>(c.depth) << " pixel (" << c.x
                                << ", " << c.y << ")";
  }
}

// A picture made of colours the depth can show comes back unchanged, whatever the colours.
TEST(DisplayEncoder, EveryColourTheDepthShowsComesBackExactly) {
  struct Case {
    const char* name;
    ColorDepth depth;
    bool clear;
  };
  const Case cases[] = {{"black and white", ColorDepth::kBlackWhite, false},
                        {"256 tinted", ColorDepth::k256, false},
                        {"256 clear", ColorDepth::k256, true},
                        {"4096", ColorDepth::k4096, false}};
  for (const auto& c : cases) {
    for (unsigned offset : {0u, 8080u}) {  // 4096 words need two pictures to show them all
      Picture picture(101, 80);
      for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 101; ++x) {
          // Pixels are numbered row by row from the offset. With offset 0, pixel (3, 2) is number
          // 205 and gets the colour of value 0xCD, or of word 0x0CD in 4096 colours.
          const unsigned v = offset + static_cast<unsigned>(y * 101 + x);
          Rgb colour;
          // One pixel in three gets the other colour. As 101 is no multiple of 3, the pattern
          // shifts from row to row instead of forming columns.
          if (c.depth == ColorDepth::kBlackWhite) colour = ShownColourMono(v % 3 == 0);
          if (c.depth == ColorDepth::k256) colour = ShownColour256(v % 256, c.clear);
          if (c.depth == ColorDepth::k4096) colour = ShownColour4096(v % 4096);
          picture.SetPixel(x, y, colour);
        }
      // Colours are compared and not buffer bytes, because several values can show one colour:
      // words 0x000, 0x010 and 0x100 are all black, and the encoder may use whichever it likes.
      EXPECT_EQ(DecodeDisplay(EncodeDisplay(picture, c.depth, c.clear), c.depth, c.clear), picture)
          << c.name;
    }
  }
}

// Colours the depth cannot show become the nearest one it can.
TEST(DisplayEncoder, OtherColoursBecomeTheNearestShownColour) {
  struct Case {
    const char* name;
    ColorDepth depth;
    bool clear;
    Rgb source;
    Rgb shown;
  };
  // In the 4096 rounding case 20 goes to 17, 30 to 34, and 40 to 34 because the next step, 51, is
  // further away. Pure green lies between two shown colours, {0, 238, 0} and {0, 255, 17}, each
  // off by 17 in one channel, and the first of them is expected.
  const Case cases[] = {
      {"dark grey is black", ColorDepth::kBlackWhite, false, {100, 100, 100}, {0, 0, 0}},
      {"light grey is white", ColorDepth::kBlackWhite, false, {160, 160, 160}, {255, 255, 255}},
      {"red on the tinted map", ColorDepth::k256, false, {255, 0, 0}, {235, 25, 95}},
      {"near-black on the clear map", ColorDepth::k256, true, {10, 10, 10}, {0, 0, 0}},
      {"4096 rounds to steps of 17", ColorDepth::k4096, false, {20, 30, 40}, {17, 34, 34}},
      {"pure green cannot be shown in 4096", ColorDepth::k4096, false, {0, 255, 0}, {0, 238, 0}},
  };
  for (const auto& c : cases) {
    Picture picture(101, 80);
    picture.SetPixel(50, 40, c.source);
    const Picture shown = DecodeDisplay(EncodeDisplay(picture, c.depth, c.clear), c.depth, c.clear);
    EXPECT_EQ(shown.Pixel(50, 40), c.shown) << c.name;
  }
}

TEST(DisplayEncoder, TestCardUsesEveryKindOfPixelAndIsNotSymmetric) {
  const Picture card = MakeTestCard();
  ASSERT_EQ(card.Width(), 101);
  ASSERT_EQ(card.Height(), 80);
  // The extra parentheses around Rgb{...} are needed: the preprocessor would otherwise split the
  // macro's arguments at the commas inside the braces.
  EXPECT_EQ(card.Pixel(0, 0), (Rgb{0, 0, 0}));        // the frame
  EXPECT_EQ(card.Pixel(1, 1), (Rgb{255, 255, 255}));  // first bar
  EXPECT_EQ(card.Pixel(99, 1), (Rgb{0, 0, 0}));       // last bar
  EXPECT_NE(card.Pixel(5, 60), card.Pixel(95, 60));   // the marker is on one side only
  EXPECT_NE(card.Pixel(1, 30), card.Pixel(99, 30));   // the ramp runs one way
  // In black and white the card still shows more than one colour in every band.
  const Picture mono = DecodeDisplay(EncodeDisplay(card, ColorDepth::kBlackWhite, false),
                                     ColorDepth::kBlackWhite, false);
  // Columns 2 and 98 are mirror images of each other on a card 101 wide, so a picture flipped left
  // to right can be told from the right one even in black and white.
  for (int y : {10, 30, 60}) EXPECT_NE(mono.Pixel(2, y), mono.Pixel(98, y)) << "row " << y;
}

}  // namespace
}  // namespace phone
