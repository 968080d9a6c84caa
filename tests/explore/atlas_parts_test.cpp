// The parts of an atlas on their own: the keys an exploration takes, masks saved as boxes, the
// PNG pictures and the JSON read back, what self changes are learnt, and the comparison of two
// atlases that differ by a screen and a picture.

#include <gtest/gtest.h>

#include "explore/atlas_comparison.h"
#include "explore/explore_keys.h"
#include "explore/json_value.h"
#include "explore/png_file.h"
#include "explore/self_changes.h"
#include "explore/zip_file.h"
#include "explore_rig.h"
#include "phone/feature_phone.h"

namespace explore_test {
namespace {

TEST(ExploreKeys, OnlyKeysThatAreSafeEverywhere) {
  struct Case {
    std::string keys;
    std::string problem;  // "" for none
  };
  const Case cases[] = {
      {kDefaultExploreKeys, ""},
      {"mc<", ""},
      {"12#*", ""},  // never at the idle screen, but elsewhere
      {"", "--keys needs at least one key"},
      {"MS", "--keys may not hold S (send): it starts a call"},
      {"p", "--keys may not hold P (power): it switches the phone off"},
      {"VL", "--keys may not hold L: it locks the keypad"},
      {"R", "--keys may not hold R (recall): it redials"},
      {"MvV", "--keys names V twice"},
      {"W", "--keys may not hold W: it is a pause, not a key"},
      {"M:x", "--keys takes single keys: ':' is none"},
      {"M?", "--keys takes single keys: '?' is none"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExploreKeysProblem(c.keys), c.problem) << c.keys;
  for (const char key : std::string("0123456789*#")) EXPECT_TRUE(DialsAtIdle(key)) << key;
  for (const char key : std::string(kDefaultExploreKeys)) EXPECT_FALSE(DialsAtIdle(key)) << key;
}

TEST(ScreenMask, SavedAsBoxesAndReadBack) {
  ScreenMask mask;
  mask.CoverRows(1, 8);
  mask.CoverBox({20, 30, 8, 8});
  mask.CoverBox({24, 34, 8, 8});  // overlapping: two runs on its rows
  mask.Cover(100, 79);
  mask.Cover(101, 79);  // off the screen: left out
  const std::vector<MaskBox> boxes = mask.Boxes();
  EXPECT_EQ(ScreenMask::FromBoxes(boxes), mask);
  EXPECT_EQ(boxes.front(), (MaskBox{0, 1, 101, 8}));
  EXPECT_EQ(mask.CoveredPixels(), 8 * 101 + 64 + 64 - 16 + 1);
}

TEST(PngFile, PicturesReadBackAndOthersAreRefused) {
  const Picture idle = ModelPicture("");
  Picture read;
  std::string error;
  ASSERT_TRUE(ReadPngBytes(PngBytes(idle), &read, &error)) << error;
  EXPECT_EQ(read, idle);
  ASSERT_TRUE(ReadPngBytes(PngBytes(idle, 3), &read, &error)) << error;
  EXPECT_EQ(read.Width(), 303);
  EXPECT_EQ(read.Pixel(299, 239), idle.Pixel(99, 79));
  std::string cut = PngBytes(idle);
  cut.resize(cut.size() / 2);
  EXPECT_FALSE(ReadPngBytes(cut, &read, &error));
  EXPECT_FALSE(ReadPngBytes("GIF89a", &read, &error));
  EXPECT_EQ(error, "not a PNG file");
}

// The archive the page hands out: the CRC of the standard check, each file stored whole under
// its folder, and the directory at the end pointing at each.
TEST(ZipFile, StoresEveryFileWithItsCrcAndTheDirectory) {
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
  const std::vector<AtlasFile> files = {{"a.txt", "hello"}, {"b.png", std::string(70000, 'x')}};
  const std::string zip = ZipBytes(files, "atlas");
  auto at32 = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = value * 256 + static_cast<std::uint8_t>(zip[at + i]);
    return value;
  };
  EXPECT_EQ(at32(0), 0x04034b50u);
  EXPECT_EQ(at32(14), Crc32("hello"));
  EXPECT_EQ(zip.substr(30, 11), "atlas/a.txt");
  EXPECT_EQ(zip.substr(41, 5), "hello");
  const std::size_t end = zip.size() - 22;
  EXPECT_EQ(at32(end), 0x06054b50u);
  EXPECT_EQ(static_cast<std::uint8_t>(zip[end + 10]), 2);  // files in the directory
  const std::uint32_t directory = at32(end + 16);
  EXPECT_EQ(at32(directory), 0x02014b50u);
  const std::size_t second = directory + 46 + 11;  // past the first entry and its name
  EXPECT_EQ(at32(second), 0x02014b50u);
  EXPECT_EQ(at32(second + 42), 30u + 11u + 5u);  // the second header: past the first file
  EXPECT_EQ(at32(second + 20), 70000u);
}

TEST(JsonValue, ReadsWhatTheAtlasWritesAndSaysWhereItIsNot) {
  JsonValue value;
  std::string error;
  ASSERT_TRUE(
      ParseJson(R"({"a": [1, -2.5, true, null], "b": {"c": "x\"\u00e9\n"}})", &value, &error))
      << error;
  EXPECT_EQ(value["a"].items.size(), 4u);
  EXPECT_EQ(value["a"].items[1].number, -2.5);
  EXPECT_TRUE(value["a"].items[2].boolean);
  EXPECT_EQ(value["b"]["c"].text, "x\"\xc3\xa9\n");
  EXPECT_TRUE(value["missing"].Is(JsonValue::Kind::kNull));
  const std::pair<const char*, const char*> bad[] = {
      {"{\"a\": }", "at character 7: a value expected"},
      {"[1, 2", "at character 6: ',' or ']' expected"},
      {"{\"a\" 1}", "at character 6: ':' expected"},
      {"\"open", "at character 6: a string without its end"},
      {"1 2", "at character 3: text after the value"},
  };
  for (const auto& [text, problem] : bad) {
    EXPECT_FALSE(ParseJson(text, &value, &error)) << text;
    EXPECT_EQ(error, problem);
  }
}

// Pictures taken over time of three screens: the idle screen's clock masks whole rows, the
// cursor a cell, the animation its box (and the screen is animated). A clock that ticks between
// every two pictures (slow captures: 4096 colours at 115200 take longer than a tick) is still
// a status row, not an animation.
TEST(SelfChanges, EachMaskAsWideAsItsCause) {
  using phone_moment = std::chrono::milliseconds;
  auto samples = [](const std::string& path, bool byFrame, int everyMs = 500) {
    std::vector<Picture> taken;
    for (unsigned i = 0; i < 16; ++i) {
      phone::FeaturePhone model;
      for (const char key : path) model.Press({key, false}, 0);
      taken.push_back(
          model.Draw({phone_moment(byFrame ? 0 : everyMs * static_cast<int>(i)), 1 + i}));
    }
    return taken;
  };
  for (const int everyMs : {500, 2100}) {
    SCOPED_TRACE(everyMs);
    const SelfChanges idle = LearnSelfChanges(samples("", false, everyMs), {}, MaskKind::kRows);
    EXPECT_FALSE(idle.animated);
    EXPECT_TRUE(idle.mask.Covers(0, 4));     // the whole row of the clock
    EXPECT_FALSE(idle.mask.Covers(50, 30));  // not the network's name
  }
  const SelfChanges idle = LearnSelfChanges(samples("", false), {}, MaskKind::kRows);
  const SelfChanges cursor = LearnSelfChanges(samples("MMM", false), idle.mask, MaskKind::kCells);
  EXPECT_FALSE(cursor.animated);
  EXPECT_LE(cursor.mask.CoveredPixels(), 4 * 64);
  const SelfChanges demo = LearnSelfChanges(samples("MVMM", true), idle.mask, MaskKind::kCells);
  EXPECT_TRUE(demo.animated);
  EXPECT_TRUE(demo.mask.Covers(50, 36));  // inside the track, wherever the block was
  EXPECT_FALSE(demo.mask.Covers(50, 60));
  EXPECT_FALSE(StillChanging(samples("MVMM", true), idle.mask, 4));
}

// Two atlases by hand: the new one's idle screen shows another minute (masked), one screen's
// picture differs, one screen is new, one is gone.
TEST(AtlasComparison, NamesWhatWasAddedRemovedAndChanged) {
  Atlas before, after;
  before.everywhere.CoverRows(0, 8);
  after.everywhere.CoverRows(0, 8);
  auto screen = [](const std::string& path, const Picture& picture) {
    AtlasScreen s;
    s.path = path;
    s.depth = static_cast<int>(path.size());
    s.picture = picture;
    return s;
  };
  phone::FeaturePhone idle;
  before.screens = {screen("", idle.Draw({})), screen("M", ModelPicture("M")),
                    screen("M>", ModelPicture("M>")), screen("MV", ModelPicture("MV"))};
  after.screens = {screen("", idle.Draw({phone::FeaturePhone::kClockTick, 1})),
                   screen("M", ModelPicture("M")), screen("M>", ModelPicture("M<")),
                   screen("M<", ModelPicture("M<"))};
  const AtlasComparison comparison = CompareAtlases(before, after);
  ASSERT_EQ(comparison.changed.size(), 1u);
  EXPECT_EQ(comparison.changed[0].path, "M>");
  EXPECT_EQ(comparison.changed[0].before, 2);
  EXPECT_EQ(comparison.changed[0].after, 2);
  ASSERT_EQ(comparison.added.size(), 1u);
  EXPECT_EQ(comparison.added[0].path, "M<");
  ASSERT_EQ(comparison.removed.size(), 1u);
  EXPECT_EQ(comparison.removed[0].path, "MV");
  EXPECT_EQ(ComparisonJson(comparison),
            "{\"added\": [\n  {\"path\": \"M<\", \"old\": null, \"new\": \"s3\"}\n],\n"
            "\"removed\": [\n  {\"path\": \"MV\", \"old\": \"s3\", \"new\": null}\n],\n"
            "\"changed\": [\n  {\"path\": \"M>\", \"old\": \"s2\", \"new\": \"s2\"}\n]}\n");
  // The difference marks in red exactly the pixels that changed.
  const Picture& marked = comparison.differences[0];
  const Picture& old = before.screens[2].picture;
  const Picture& now = after.screens[2].picture;
  for (int y = 9; y < 80; ++y)
    for (int x = 0; x < 101; ++x)
      EXPECT_EQ(marked.Pixel(x, y) == (Rgb{255, 0, 0}), !(old.Pixel(x, y) == now.Pixel(x, y)))
          << x << "," << y;
}

}  // namespace
}  // namespace explore_test
