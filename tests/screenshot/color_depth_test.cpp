// The colour-depth table: every lookup finds the same row, and a display type's code finds its
// depth through the settings file's list before the codes of the supported phones.

#include "screenshot/color_depth.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "front_end/setup_values.h"
#include "scratch_folder.h"

namespace {

TEST(ColorDepth, EachFormFindsItsRow) {
  struct Row {
    int entry;
    int colours;
    const char* word;
    int dumpSize;
    PixelFormat format;
  };
  const Row rows[] = {{0, 2, "bw", 1040, PixelFormat::kMono},
                      {1, 256, "256", 8080, PixelFormat::kColor256},
                      {2, 4096, "4096", 16160, PixelFormat::kColor4096}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.word);
    const ColorDepth* depth = ColorDepthForEntry(row.entry);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(ColorDepthForColours(row.colours), depth);
    EXPECT_EQ(ColorDepthForWord(row.word), depth);
    EXPECT_EQ(depth->dumpSize, row.dumpSize);
    EXPECT_EQ(depth->format, row.format);
  }
  EXPECT_EQ(ColorDepthWords(), "bw, 256 or 4096");
}

TEST(ColorDepth, NoRowForOtherForms) {
  for (const int entry : {-1, 3}) EXPECT_EQ(ColorDepthForEntry(entry), nullptr) << entry;
  for (const int colours : {-1, 0, 16, 65536}) EXPECT_EQ(ColorDepthForColours(colours), nullptr);
  for (const char* word : {"", "auto", "BW", "256 ", "65536"})
    EXPECT_EQ(ColorDepthForWord(word), nullptr) << word;
}

TEST(ColorDepth, DisplayTypeListedFirstThenKnown) {
  testing_support::ScratchFolder folder;
  SetupValues setup;
  setup.settingsFilePath = folder / "tarnvik.INI";
  std::ofstream(setup.settingsFilePath) << "[Display Typ]\n22=256\n7F=4096\n30=65536\n";
  struct Case {
    const char* code;
    int colours;
  };
  // 22 is a 4096-colour phone's code, listed here as 256; 12 is known and not listed.
  const Case cases[] = {{"22", 256}, {"7F", 4096}, {"12", 2}, {"30", 65536}, {"55", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(DisplayTypeColours(c.code, setup), c.colours);
    EXPECT_EQ(ColorDepthForDisplayType(c.code, setup), ColorDepthForColours(c.colours));
  }
}

}  // namespace
