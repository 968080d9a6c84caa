/*
 * Reaches the feature phone's screens in two ways so that tests can compare them. Explore starts a
 * virtual phone, opens a capture session on its device path and lets the explorer press keys
 * through it. The Model functions replay a path of keys on a new in-process model instead, so
 * nothing carries over from one path to the next.
 */
#include "explore_rig.h"

#include <gtest/gtest.h>

#include <deque>

#include "phone/display_encoder.h"
#include "phone/feature_phone.h"
#include "recording_front_end.h"
#include "screenshot/capture_session.h"
#include "screenshot/color_depth.h"
#include "screenshot/keys_between_downloads.h"

namespace explore_test {
namespace {

class ProgressKept : public ExploreProgress {
 public:
  explicit ProgressKept(std::vector<ExploreStatus>& kept) : kept_(kept) {}
  void ScreenFound(const ExploreStatus& status) override { kept_.push_back(status); }

 private:
  // Borrowed from the rig: the statuses outlive this object, and a second run on the same rig
  // appends to them.
  std::vector<ExploreStatus>& kept_;
};

}  // namespace

ExploreSettings QuickSettings() {
  ExploreSettings settings;
  settings.learnMs = 700;  // the idle screen: 2.1 s, past a tick of its 2 s clock
  settings.lookAgainMs = 30;
  return settings;
}

ExploreRun Explore(Rig& rig, const ExploreSettings& settings, int firmware, Atlas resume) {
  phone::PhoneOptions options;
  options.featureFirmware = firmware;
  options.depth = phone::ColorDepth::kBlackWhite;  // as AsShown
  options.keepTrace = false;
  // Owned by the rig, so a test can still ask for the phone's faults after the run returns.
  rig.phone = std::make_unique<phone::VirtualPhone>(options);
  std::string error;
  if (!rig.phone->Start(&error)) {
    ADD_FAILURE() << error;
    return {};
  }
  RecordingFrontEnd ui;
  const KeyTiming timing{0, 0};
  KeysBetweenDownloads keys(timing, 0, ui);
  CaptureRequest request;
  request.port = rig.phone->DevicePath();
  request.baudRate = 57600;
  request.colorDepth = ColorDepthForWord("bw");
  // The request holds only a pointer, so the keys are declared before the session and outlive it.
  request.betweenDownloads = &keys;
  CaptureSession session(request, ui, ui);
  if (session.Open() != CaptureSession::Opened::kOk) {
    ADD_FAILURE() << session.FailureText();
    return {};
  }
  Explorer explorer(settings, std::move(resume));
  ProgressKept progress(rig.progress);
  return RunExploration(session, keys, timing, 0, explorer, progress);
}

std::string ModelScreenName(const std::string& path, int firmware) {
  phone::FeaturePhone model(firmware);
  for (const char key : path) model.Press({key, false}, 0);
  return model.ScreenName();
}

Picture AsShown(const Picture& picture) {
  constexpr phone::ColorDepth kDepth = phone::ColorDepth::kBlackWhite;
  // Encoding picks black or white for each pixel and decoding turns it back into a colour: (100,
  // 100, 100) comes out as (0, 0, 0).
  return phone::DecodeDisplay(phone::EncodeDisplay(picture, kDepth, false), kDepth, false);
}

Picture ModelPicture(const std::string& path, int firmware) {
  phone::FeaturePhone model(firmware);
  for (const char key : path) model.Press({key, false}, 0);
  return model.Draw({});
}

std::map<std::string, Picture> ModelScreens(const std::string& keys, int firmware) {
  std::map<std::string, Picture> screens;
  std::vector<Picture> seen;
  std::deque<std::string> next{""};
  seen.push_back(ModelPicture("", firmware));
  screens[""] = seen.back();
  while (!next.empty()) {
    const std::string path = next.front();
    next.pop_front();
    for (const char key : keys) {
      const Picture shown = ModelPicture(path + key, firmware);
      // Screens are told apart by their whole picture. The queue yields shorter paths first, so
      // the first path to a picture is a shortest one; between equals, the earlier key in `keys`
      // wins.
      if (std::find(seen.begin(), seen.end(), shown) != seen.end()) continue;
      seen.push_back(shown);
      screens[path + key] = shown;
      next.push_back(path + key);
    }
  }
  return screens;
}

}  // namespace explore_test
