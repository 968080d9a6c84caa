#pragma once
// A whole exploration of the feature phone run in the test: the phone on a real
// pseudo-terminal (black and white, unpaced), a capture session on it, and the explorer with
// short waits; and the feature phone's own map, walked without a line, to hold it against.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "explore/explore_run.h"
#include "phone/virtual_phone.h"

namespace explore_test {

struct Rig {
  std::unique_ptr<phone::VirtualPhone> phone;
  std::vector<ExploreStatus> progress;
};

// Settings quick enough for a test, yet the idle screen is watched past a tick of its clock.
ExploreSettings QuickSettings();

// Starts the feature phone of `firmware` (a failure is a fatal test failure: check
// HasFatalFailure) and explores it with `settings`, going on from `resume` when it has screens.
ExploreRun Explore(Rig& rig, const ExploreSettings& settings, int firmware = 1, Atlas resume = {});

// The feature phone's screens as reached from idle by `keys` breadth first, each by its
// shortest path (the model itself, no line): path -> the picture at the phone's first moment.
std::map<std::string, Picture> ModelScreens(const std::string& keys, int firmware = 1);
// The model's name of the screen after `path` ("Write", "list").
std::string ModelScreenName(const std::string& path, int firmware = 1);
// `picture` as the rig's phone shows it: in black and white.
Picture AsShown(const Picture& picture);
// The picture the model shows after `path` from idle.
Picture ModelPicture(const std::string& path, int firmware = 1);

}  // namespace explore_test
