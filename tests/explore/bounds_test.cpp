// The exploration's bounds, its resumption from the atlas a bound left, and the screens the
// user names to avoid, on the feature phone with a few keys.

#include <gtest/gtest.h>

#include <set>

#include "explore/atlas_files.h"
#include "explore_rig.h"
#include "scratch_folder.h"

namespace explore_test {
namespace {

// Down, menu, back and end: the idle screen, two of the menu's icons, their lists and entries.
constexpr char kFewKeys[] = "VM]E";

ExploreSettings FewKeys() {
  ExploreSettings settings = QuickSettings();
  settings.keys = kFewKeys;
  return settings;
}

// The moves every screen has: one a key.
void ExpectEveryMove(const Atlas& atlas, const std::string& keys) {
  std::set<std::pair<int, char>> tried;
  for (const AtlasMove& move : atlas.moves) {
    EXPECT_TRUE(tried.insert({move.from, move.key}).second) << "a move recorded twice";
    const std::string from = atlas.screens[static_cast<std::size_t>(move.from)].path;
    const std::string to = atlas.screens[static_cast<std::size_t>(move.to)].path;
    EXPECT_EQ(ModelPicture(from + move.key), ModelPicture(to)) << from << " " << move.key;
  }
  EXPECT_EQ(tried.size(), atlas.screens.size() * keys.size());
}

// A bound stops the exploration with the untried moves listed; written and read back, the
// atlas lets it go on to the same map as one run without the bound.
TEST(Bounds, AScreenBoundLeavesAnAtlasThatResumes) {
  const auto expected = ModelScreens(kFewKeys);
  ExploreSettings bounded = FewKeys();
  bounded.maxScreens = 4;
  Rig first;
  const ExploreRun stopped = Explore(first, bounded);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  EXPECT_EQ(stopped.end, ExploreEnd::kScreenBound);
  EXPECT_EQ(stopped.atlas.screens.size(), 4u);
  EXPECT_FALSE(stopped.atlas.untried.empty());

  testing_support::ScratchFolder folder;
  std::string error;
  ASSERT_TRUE(WriteAtlasFiles(AtlasFiles(stopped.atlas), folder.Path().string(), &error)) << error;
  Atlas read;
  ASSERT_TRUE(ReadAtlas(folder.Path().string(), &read, &error)) << error;
  EXPECT_EQ(AtlasJson(read), AtlasJson(stopped.atlas)) << "the atlas read back as it was";

  Rig second;
  const ExploreRun resumed = Explore(second, FewKeys(), 1, read);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  EXPECT_EQ(resumed.end, ExploreEnd::kFinished) << resumed.failure;
  EXPECT_EQ(resumed.atlas.screens.size(), expected.size());
  for (const AtlasScreen& screen : resumed.atlas.screens)
    EXPECT_TRUE(expected.count(screen.path)) << screen.path;
  ExpectEveryMove(resumed.atlas, kFewKeys);
  EXPECT_TRUE(resumed.atlas.untried.empty());
  EXPECT_GT(resumed.atlas.seconds, stopped.atlas.seconds);
  EXPECT_EQ(second.phone->Faults(), std::vector<std::string>{});
}

TEST(Bounds, TheDepthBoundAndTheAvoidedScreens) {
  ExploreSettings settings = FewKeys();
  settings.maxDepth = 2;
  settings.avoid = {"MVM"};  // the list of the third icon
  Rig rig;
  const ExploreRun run = Explore(rig, settings);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  EXPECT_EQ(run.end, ExploreEnd::kDepthBound) << run.failure;
  std::set<std::string> paths;
  for (const AtlasScreen& screen : run.atlas.screens) {
    paths.insert(screen.path);
    EXPECT_LE(screen.depth, 2) << screen.path;
  }
  // Idle; the menu on its first and its third icon; the first icon's list.
  EXPECT_EQ(paths, (std::set<std::string>{"", "M", "MV", "MM"}));
  EXPECT_EQ(run.atlas.avoided, std::vector<std::string>{"MVM"});
  // The deepest screens' moves are the untried ones, none of them tried, but for the avoided
  // one, which is not to be tried at all.
  for (const UntriedMove& move : run.atlas.untried)
    EXPECT_EQ(run.atlas.screens[static_cast<std::size_t>(move.from)].depth, 2);
  EXPECT_EQ(run.atlas.untried.size(), 2 * std::string(kFewKeys).size() - 1);
  EXPECT_EQ(rig.phone->Faults(), std::vector<std::string>{});
}

// Digits are never pressed at the idle screen, though other screens take them.
TEST(Bounds, DigitsAreNeverPressedAtTheIdleScreen) {
  ExploreSettings settings = QuickSettings();
  settings.keys = "1M";
  settings.maxDepth = 2;
  Rig rig;
  const ExploreRun run = Explore(rig, settings);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  EXPECT_EQ(rig.phone->Faults(), std::vector<std::string>{});
  for (const AtlasMove& move : run.atlas.moves) EXPECT_FALSE(move.from == 0 && move.key == '1');
  // From the menu, 1 opens the first icon's list, as M does.
  ASSERT_TRUE(run.atlas.ScreenOfPath("M1"));
  EXPECT_EQ(run.atlas.MoveTo(*run.atlas.ScreenOfPath("M"), 'M'), run.atlas.ScreenOfPath("M1"));
}

}  // namespace
}  // namespace explore_test
