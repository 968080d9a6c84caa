// The colour-depth table: every lookup finds the same row, and a display type's code finds its
// depth through the settings file's list before the codes of the supported phones.

#include "screenshot/color_depth.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "bfb/display_services.h"
#include "front_end/setup_values.h"
#include "platform/profile_file.h"
#include "scratch_folder.h"

namespace {

// The wire facts of each row spelt out again on purpose: a typo in the table shows here.
TEST(ColorDepth, EachFormFindsItsRow) {
  struct Row {
    int entry;
    int colours;
    const char* word;
    int dumpSize;
    const char* displayType;
    const char* developerText;
    PixelFormat format;
  };
  const Row rows[] = {{0, 2, "bw", 1040, "12", "b / w", PixelFormat::kMono},
                      {1, 256, "256", 8080, "21", "256 Farben", PixelFormat::kColor256},
                      {2, 4096, "4096", 16160, "22", "4096 Farben", PixelFormat::kColor4096}};
  ASSERT_EQ(ColorDepths().size(), std::size(rows));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.word);
    const ColorDepth* depth = ColorDepthForEntry(row.entry);
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(ColorDepthForColours(row.colours), depth);
    EXPECT_EQ(ColorDepthForWord(row.word), depth);
    EXPECT_EQ(ColorDepthForCode(row.displayType), depth);
    EXPECT_EQ(depth->dumpSize, row.dumpSize);
    EXPECT_EQ(depth->format, row.format);
    EXPECT_EQ(DeveloperDisplayTypeText(row.displayType), row.developerText);
  }
  EXPECT_EQ(ColorDepthWords(), "bw, 256 or 4096");
}

TEST(ColorDepth, NoRowForOtherForms) {
  for (const int entry : {-1, 3}) EXPECT_EQ(ColorDepthForEntry(entry), nullptr) << entry;
  for (const int colours : {-1, 0, 16, 65536}) EXPECT_EQ(ColorDepthForColours(colours), nullptr);
  for (const char* word : {"", "auto", "BW", "256 ", "65536"})
    EXPECT_EQ(ColorDepthForWord(word), nullptr) << word;
  // "" is the code of a reply too short to carry one; codes are compared as the reply gives
  // them, upper-case.
  for (const char* code : {"", "2", "022", "33", "C1"}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(ColorDepthForCode(code), nullptr);
    EXPECT_EQ(DeveloperDisplayTypeText(code), "unknown display");
  }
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
  const Case cases[] = {{"22", 256}, {"7F", 4096},  {"12", 2},
                        {"21", 256}, {"30", 65536}, {"55", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(DisplayTypeColours(c.code, setup), c.colours);
    EXPECT_EQ(ColorDepthForDisplayType(c.code, setup), ColorDepthForColours(c.colours));
  }
}

// The installed defaults are the other side's copy of the codes: each row's code is listed
// there with the row's colours, and nothing else is.
TEST(ColorDepth, TheInstalledDefaultsListEveryRowsCode) {
  const platform::ProfileFile shipped(TARNVIK_SHIPPED_DEFAULTS);
  for (const ColorDepth& depth : ColorDepths()) {
    SCOPED_TRACE(depth.word);
    EXPECT_EQ(shipped.ReadInteger(kDisplayTypeSection, std::string(depth.displayType), -1),
              depth.colours);
  }
  std::ifstream file(TARNVIK_SHIPPED_DEFAULTS);
  std::size_t listed = 0;
  bool inSection = false;
  for (std::string line; std::getline(file, line);) {
    if (line.ends_with('\r')) line.pop_back();
    if (line.starts_with(';')) continue;
    if (line.starts_with('[')) inSection = line == std::string("[") + kDisplayTypeSection + "]";
    if (inSection && line.find('=') != std::string::npos) ++listed;
  }
  EXPECT_EQ(listed, ColorDepths().size());
}

}  // namespace
