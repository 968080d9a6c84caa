// The three decoders against hand-worked screens: bit and byte order, rows, what a short,
// long or broken text reads as, and the colour levels of each depth.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "picture_checks.h"
#include "screenshot/decoders.h"
#include "screenshot/dump_text.h"

namespace {

// Each decoder test walks a table of cases: it decodes a hex dump text onto a 101 by 80 screen and
// hands the picture to ShowsScreen with the few pixels that differ and the one colour expected
// elsewhere. The helpers build those inputs: a span of pixels, a dump with a given byte in each
// row, or 16-bit words split into bytes. The cases count on DumpText leaving bytes that were not
// set at 0. A last test gives the colour decoders pictures that already have a size, or a screen
// with no area.
constexpr Rgb kW{255, 255, 255};
constexpr Rgb kB{0, 0, 0};

// Only exceptions go in pixels, so a stray painted pixel shows up against rest. A pixel whose
// colour equals rest may be left out, as the word 0x1000 is in the 4096-colour table.
struct DecodeCase {
  const char* name;
  std::string text;
  bool useClearDisplay;  // 256 colours only
  std::vector<PixelAt> pixels;
  Rgb rest;
};

// Both ends are included: Row(5, 96, 100, b) gives five pixels. A fromX beyond toX gives none.
std::vector<PixelAt> Row(int y, int fromX, int toX, Rgb colour) {
  std::vector<PixelAt> pixels;
  for (int x = fromX; x <= toX; ++x) pixels.push_back({x, y, colour});
  return pixels;
}

// Bytes 12, 25, 38, ...: the 13th of every row.
std::string EveryRowEndsWith(std::uint8_t value) {
  std::vector<std::pair<std::size_t, std::uint8_t>> bytes;
  // 13 bytes hold 104 bits for 101 pixels, so the low three bits of byte 12 in a row have no
  // pixel. Filling them in all 80 rows would expose a decoder that let them spill into the next
  // row.
  for (std::size_t row = 0; row < 80; ++row) bytes.push_back({row * 13 + 12, value});
  return DumpText(1040, bytes);
}

// A character that is no hex digit is dropped without holding a place: "1 2" gives the same eight
// bits as "12". The colour decoders differ, since there such a character still takes up its half
// of a byte.
TEST(HexToBits, DigitsOfEitherCaseGiveFourBitsAndAnythingElseNone) {
  const struct {
    const char* text;
    const char* bits;
  } cases[] = {
      {"", ""},      {"0", "0000"},      {"9", "1001"},       {"A", "1010"},
      {"f", "1111"}, {"80", "10000000"}, {"1 2", "00010010"}, {"G5x\n-", "0101"},
  };
  for (const auto& c : cases) EXPECT_EQ(HexToBits(c.text), c.bits) << "text \"" << c.text << "\"";
}

TEST(DecodeMono, PaintsTheScreenOfTheBitText) {
  const Rgb w = kW, b = kB;
  // Byte 1039 is 0xF8, whose five set bits are x 96 to 100. Byte 79 * 13 = 1027 opens the row, so
  // its top bit is (0, 79).
  std::vector<PixelAt> lastRow = Row(79, 96, 100, b);
  lastRow.push_back({0, 79, b});
  // Bit n of a row is pixel n: 0x41 in byte 1 sets bits 8 + 1 and 8 + 7, hence x 9 and 15. In "x8
  // G-0\n1" the digits 8, 0 and 1 close up to 100000000001, hence x 0 and 11.
  const DecodeCase cases[] = {
      {"first bit is pixel (0, 0)", DumpText(1040, {{0, 0x80}}), false, {{0, 0, b}}, w},
      {"bits run from the most significant",
       DumpText(1040, {{1, 0x41}}),
       false,
       {{9, 0, b}, {15, 0, b}},
       w},
      {"13th byte 0xF8 is pixels 96 to 100", DumpText(1040, {{5 * 13 + 12, 0xF8}}), false,
       Row(5, 96, 100, b), w},
      {"13th byte 0x07 shows nothing", DumpText(1040, {{5 * 13 + 12, 0x07}}), false, {}, w},
      {"hidden bits of every row stay hidden", EveryRowEndsWith(0x07), false, {}, w},
      {"a row takes 13 bytes", DumpText(1040, {{13, 0x80}}), false, {{0, 1, b}}, w},
      {"last row", DumpText(1040, {{79 * 13, 0x80}, {1039, 0xF8}}), false, lastRow, w},
      {"all bits set", std::string(2080, 'F'), false, {}, b},
      {"empty text is white", "", false, {}, w},
      {"short text: one digit", "C", false, {{0, 0, b}, {1, 0, b}}, w},
      {"lower-case digits", "0f", false, Row(0, 4, 7, b), w},
      {"other characters add no bits", "x8 G-0\n1", false, {{0, 0, b}, {11, 0, b}}, w},
      {"bytes after the 1040th are not shown", DumpText(1040) + "FFFF", false, {}, w},
  };
  for (const DecodeCase& c : cases) {
    Picture picture(7, 3);  // any earlier size: the decoder sizes the picture itself
    // White is passed before black: a 0 bit, or one the text is too short to give, shows white and
    // a 1 bit black.
    DecodeMono(picture, 101, 80, c.text, kWhite, kBlack);
    EXPECT_TRUE(ShowsScreen(picture, c.pixels, c.rest)) << c.name;
  }
}

TEST(Decode256, PaintsOneByteAPixelThroughTheChosenMapping) {
  // In the tinted mapping byte 0x00 is not black and 0xFF is not white. Bytes missing from a short
  // text read as 0, so they take this colour too.
  const Rgb tinted0{81, 25, 95};
  const Rgb tintedFF{235, 235, 208};
  // Clear levels are sevenths of 255, and bit 2 counts for both green and blue: 0x04 is green 1/7
  // (36) and blue 4/7 (145). 0xC0 is pure green in both mappings, though its neighbour 0xC1 is a
  // plain red shade. The 8091 bytes are what 261 blocks of 31 bytes bring. In "ffG1 FFF" the pairs
  // are ff, G1, space-F and FF, so the last one lands on pixel 3.
  const DecodeCase cases[] = {
      {"tinted levels",
       "00FFE003C0C10407",
       false,
       {{0, 0, tinted0},
        {1, 0, tintedFF},
        {2, 0, {235, 25, 95}},
        {3, 0, {81, 25, 208}},
        {4, 0, {0, 255, 0}},
        {5, 0, {213, 25, 115}},
        {6, 0, {81, 52, 95}},  // bit 2 is green only
        {7, 0, {81, 52, 208}}},
       tinted0},
      {"clear levels",
       "00FFE01C0304C0C1",
       true,
       {{0, 0, kB},
        {1, 0, kW},
        {2, 0, {255, 0, 0}},
        {3, 0, {0, 255, 145}},
        {4, 0, {0, 0, 109}},
        {5, 0, {0, 36, 145}},
        {6, 0, {0, 255, 0}},
        {7, 0, {218, 0, 36}}},
       kB},
      {"a row takes 101 bytes",
       DumpText(8080, {{101, 0xFF}, {8079, 0xE0}}),
       false,
       {{0, 1, tintedFF}, {100, 79, {235, 25, 95}}},
       tinted0},
      {"8091 bytes: only the first 8080 are shown",
       DumpText(8080) + std::string(22, 'F'),
       false,
       {},
       tinted0},
      {"empty text, tinted", "", false, {}, tinted0},
      {"empty text, clear", "", true, {}, kB},
      {"a lone last digit is its own value",
       "FFF",
       false,
       {{0, 0, tintedFF}, {1, 0, {81, 111, 208}}},
       tinted0},
      {"a byte with another character reads as 0, nothing moves",
       "ffG1 FFF",
       false,
       {{0, 0, tintedFF}, {3, 0, tintedFF}},
       tinted0},
  };
  for (const DecodeCase& c : cases) {
    Picture picture;  // no bitmap yet: the first pixel gives it the screen's size
    Decode256(c.text, picture, 101, 80, c.useClearDisplay);
    EXPECT_TRUE(ShowsScreen(picture, c.pixels, c.rest)) << c.name;
  }
}

// Pixel words, low byte first, as a dump text.
std::string Words(const std::vector<std::uint16_t>& words) {
  std::vector<std::pair<std::size_t, std::uint8_t>> bytes;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // The low byte goes to the even offset: 0x0123 becomes the text "2301".
    bytes.push_back({2 * i, static_cast<std::uint8_t>(words[i] & 0xFF)});
    bytes.push_back({2 * i + 1, static_cast<std::uint8_t>(words[i] >> 8)});
  }
  return DumpText(2 * words.size(), bytes);
}

TEST(Decode4096, PaintsOneWordAPixel) {
  // The low 12 bits are red, green and blue digits, mostly scaled by 17: 0x0123 gives 17, 34, 51.
  // The table also pins values that break this: 0x00F0 has green 238 rather than 255, 0x0100 is
  // black and 0x0200 is grey. A missing high byte reads as 0, so "FF" is 0x00FF, while the lone
  // digit in "FFF" makes the high byte 0x0F and the word 0x0FFF, white.
  const DecodeCase cases[] = {
      {"colour table",
       Words({0x0000, 0xF000, 0x0FFF, 0xFFFF, 0x0123, 0xF123, 0x00F0, 0x00F1, 0x0010, 0x0100,
              0x0200, 0x0300, 0x0F00, 0x0FF0, 0x00FF}),
       false,
       {{0, 0, kB},
        {1, 0, kB},
        {2, 0, kW},
        {3, 0, kW},
        {4, 0, {17, 34, 51}},
        {5, 0, {17, 34, 51}},
        {6, 0, {0, 238, 0}},
        {7, 0, {0, 255, 17}},
        {8, 0, kB},
        {9, 0, kB},
        {10, 0, {17, 17, 17}},
        {11, 0, {51, 0, 0}},
        {12, 0, {255, 0, 0}},
        {13, 0, {255, 238, 0}},
        {14, 0, {0, 255, 255}}},
       kB},
      // Top bits other than 0 and 15 are ignored like those two.
      {"top four bits ignored",
       Words({0x1123, 0x7FFF, 0x1000, 0xE300, 0x80F0}),
       false,
       {{0, 0, {17, 34, 51}}, {1, 0, kW}, {3, 0, {51, 0, 0}}, {4, 0, {0, 238, 0}}},
       kB},
      {"low byte first", "23F1", false, {{0, 0, {17, 34, 51}}}, kB},
      {"high byte first is another colour", "F123", false, {{0, 0, {51, 255, 17}}}, kB},
      {"a row takes 202 bytes",
       DumpText(16160, {{202, 0xFF}, {203, 0x0F}, {16159, 0x0F}}),
       false,
       {{0, 1, kW}, {100, 79, {255, 0, 0}}},
       kB},
      {"bytes after the 16160th are not shown",
       DumpText(16160) + std::string(44, 'F'),
       false,
       {},
       kB},
      {"empty text is black", "", false, {}, kB},
      {"half a word", "FF", false, {{0, 0, {0, 255, 255}}}, kB},
      {"a lone last digit is its own value", "FFF", false, {{0, 0, kW}}, kB},
      {"a byte with another character reads as 0, nothing moves",
       "23G1FFFF",
       false,
       {{0, 0, {0, 34, 51}}, {1, 0, kW}},
       kB},
  };
  for (const DecodeCase& c : cases) {
    Picture picture;
    Decode4096(c.text, picture, 101, 80);
    EXPECT_TRUE(ShowsScreen(picture, c.pixels, c.rest)) << c.name;
  }
}

TEST(Decoders, ColourDecodersPaintIntoThePictureAsItIs) {
  // A picture of another size keeps it: only the part inside both is painted.
  Picture small(3, 2);
  // One byte of text covers only pixel (0, 0). Pixel (2, 1) still changes, because missing bytes
  // are painted as 0 and not skipped.
  Decode256("FF", small, 101, 80, false);
  EXPECT_EQ(small.Width(), 3);
  EXPECT_EQ(small.Height(), 2);
  EXPECT_EQ(small.Pixel(0, 0), (Rgb{235, 235, 208}));
  EXPECT_EQ(small.Pixel(2, 1), (Rgb{81, 25, 95}));

  Picture large(120, 90);
  // This pixel lies outside the 101 by 80 screen, so it must keep its colour through the decode.
  large.SetPixel(110, 85, {1, 2, 3});
  Decode4096("FF0F", large, 101, 80);
  EXPECT_EQ(large.Width(), 120);
  EXPECT_EQ(large.Pixel(0, 0), kW);
  EXPECT_EQ(large.Pixel(110, 85), (Rgb{1, 2, 3}));

  // Nothing to paint: no bitmap is made.
  Picture none;
  // One zero dimension is enough to leave no pixel to paint, so the width is tried with one
  // decoder and the height with the other.
  Decode256("FF", none, 0, 80, false);
  Decode4096("FF", none, 101, 0);
  EXPECT_TRUE(none.Empty());
}

}  // namespace
