// Whole explorations of the feature phone: every screen found once whatever its clock, cursor
// or animation do, every path and every move right, no key pressed that must never be.

#include <gtest/gtest.h>

#include "explore_rig.h"

namespace explore_test {
namespace {

TEST(Exploration, FindsEveryScreenOnceAndEveryMove) {
  Rig rig;
  const ExploreSettings settings = QuickSettings();
  const ExploreRun run = Explore(rig, settings);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  EXPECT_EQ(run.end, ExploreEnd::kFinished) << run.failure;
  EXPECT_EQ(rig.phone->Faults(), std::vector<std::string>{});

  const Atlas& atlas = run.atlas;
  const auto expected = ModelScreens(settings.keys);
  ASSERT_EQ(atlas.screens.size(), expected.size());
  for (const AtlasScreen& screen : atlas.screens) {
    SCOPED_TRACE("path \"" + screen.path + "\"");
    ASSERT_TRUE(expected.count(screen.path)) << "not a shortest path of a screen of its own";
    EXPECT_EQ(screen.depth, static_cast<int>(screen.path.size()));
    // The picture kept agrees with the screen outside what moves on it.
    EXPECT_EQ(DifferingPixels(screen.picture, AsShown(expected.at(screen.path)),
                              atlas.MaskOf(*atlas.ScreenOfPath(screen.path))),
              0);
    EXPECT_EQ(screen.animated, ModelScreenName(screen.path) == "Demo");
    // Only the text field's cursor and the animation are masked, each where it moves.
    EXPECT_EQ(screen.mask.Empty(),
              ModelScreenName(screen.path) != "Demo" && ModelScreenName(screen.path) != "Write");
  }
  // Every screen tried with every key, each move leading where the phone's model goes.
  EXPECT_EQ(atlas.moves.size(), atlas.screens.size() * settings.keys.size());
  EXPECT_TRUE(atlas.untried.empty());
  for (const AtlasMove& move : atlas.moves) {
    const std::string from = atlas.screens[static_cast<std::size_t>(move.from)].path;
    const std::string to = atlas.screens[static_cast<std::size_t>(move.to)].path;
    EXPECT_EQ(ModelPicture(from + move.key), ModelPicture(to))
        << "\"" << from << "\" " << move.key << " -> \"" << to << "\"";
  }
  // The idle screen's clock ticked while it was watched: its rows are left out everywhere,
  // and nothing below the status row.
  EXPECT_TRUE(atlas.everywhere.Covers(90, 4));
  EXPECT_FALSE(atlas.everywhere.Covers(50, 20));
  EXPECT_EQ(rig.progress.size(), atlas.screens.size());
  EXPECT_EQ(rig.progress.back().screens, static_cast<int>(atlas.screens.size()));
  EXPECT_EQ(atlas.phone.model, "SL55");
  EXPECT_EQ(atlas.phone.firmware, "21");
}

// Watched too briefly for its clock to tick (as a clock of minutes would be), the idle screen
// still comes out once: a picture after E alone that differs from it only in its top rows is
// the idle screen, and those rows join the status mask.
TEST(Exploration, AClockThatTicksLaterMakesNoSecondIdleScreen) {
  ExploreSettings settings = QuickSettings();
  settings.keys = "VM]E";
  settings.learnMs = 200;  // the idle screen watched 0.6 s, its clock ticking every 2 s
  Rig rig;
  const ExploreRun run = Explore(rig, settings);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  EXPECT_EQ(run.end, ExploreEnd::kFinished) << run.failure;
  EXPECT_EQ(run.atlas.screens.size(), ModelScreens(settings.keys).size());
  for (std::size_t i = 1; i < run.atlas.screens.size(); ++i)
    EXPECT_NE(ModelScreenName(run.atlas.screens[i].path), "idle") << run.atlas.screens[i].path;
  EXPECT_TRUE(run.atlas.everywhere.Covers(90, 4));
  EXPECT_FALSE(run.atlas.everywhere.Covers(50, 30));
}

}  // namespace
}  // namespace explore_test
