// The capture session as every front end runs it: the port opened once with the reason of a
// failure and no box, the depth the phone reports, and the step between two downloads in AT
// mode.

#include "screenshot/capture_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "capture_rig.h"
#include "picture_checks.h"
#include "screenshot/between_downloads.h"
#include "serial/tat_command.h"

namespace capture_testing {
namespace {

TEST(CaptureSessionOpen, SaysWhyWithoutABox) {
  struct Case {
    const char* name;
    bool missingDevice;
    bool unwritableTrace;
    CaptureSession::Opened opened;
    std::string failureStart;
  };
  testing_support::ScratchFolder folder;
  // Nothing creates this path, and the scratch folder is new, so opening it has to fail.
  const std::string device = folder / "no-such-tty";
  const Case cases[] = {
      {"no device", true, false, CaptureSession::Opened::kPortFailed,
       "cannot open the port " + device + ": "},
      {"trace in a missing folder", false, true, CaptureSession::Opened::kTraceFailed, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingFrontEnd ui;
    CaptureRequest request;
    // Both cases name the missing device, so the second also shows that a trace failure is the one
    // reported when the port could not be opened either.
    request.port = device;
    if (c.unwritableTrace) request.traceFile = folder / "missing/trace.txt";
    CaptureSession session(request, ui, ui);

    EXPECT_EQ(session.Open(), c.opened);
    EXPECT_FALSE(session.FailureText().empty());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the system's reason after the colon is left open.
    EXPECT_EQ(session.FailureText().rfind(c.failureStart, 0), 0u) << session.FailureText();
    EXPECT_TRUE(ui.AllMessages().empty()) << "the caller words the failure";
    EXPECT_FALSE(session.Port().IsOpen());
  }
}

// The request names no colour depth, so the session has to work it out from the display type the
// phone reports and the settings file. A 256-colour display then means a dump of 8080 bytes, one
// for each of 101 * 80 pixels.
TEST(CaptureSession, AutoTakesTheDepthOfTheDisplayType) {
  phone::PhoneOptions options;
  options.depth = phone::ColorDepth::k256;
  CaptureRig rig(options);
  ASSERT_TRUE(rig.Started());
  CaptureRequest request;
  request.port = rig.phone.DevicePath();
  request.baudRate = 57600;
  request.settingsFile = rig.ui.settingsFilePath;
  CaptureSession session(request, rig.ui, rig.ui);
  ASSERT_EQ(session.Open(), CaptureSession::Opened::kOk) << session.FailureText();

  Picture picture;
  const CaptureResult result = session.Capture(picture);

  EXPECT_EQ(result.outcome, CaptureOutcome::kComplete) << session.FailureText();
  EXPECT_TRUE(session.FailureText().empty());
  EXPECT_TRUE(SamePicture(picture, rig.ExpectedPicture(8080, false)));
  // The test never closes the port itself: Capture has to do so before it returns.
  EXPECT_FALSE(session.Port().IsOpen());
}

// A step that asks the phone for its model when it is wanted, as key presses would send their
// AT line (the session's own "AT" probes are not its).
class AskAt : public BetweenDownloads {
 public:
  AskAt(bool wanted, bool succeeds) : wanted_(wanted), succeeds_(succeeds) {}
  bool Wanted() override { return wanted_; }
  bool Run(TATCommand& port, std::string* failure) override {
    replies.push_back(port.SendAndWait("AT+CGMM", 500));
    if (!succeeds_) *failure = "the phone refused the keys";
    return succeeds_;
  }
  std::vector<std::string> replies;

 private:
  bool wanted_;
  bool succeeds_;
};

TEST(CaptureSessionBetweenDownloads, RunsTheStepInAtModeAndDownloadsOn) {
  struct Case {
    const char* name;
    bool wanted;
    bool succeeds;
    CaptureOutcome outcome;
    int downloads;
    std::string failure;
  };
  const Case cases[] = {
      {"wanted", true, true, CaptureOutcome::kComplete, 2, ""},
      {"not wanted", false, true, CaptureOutcome::kComplete, 2, ""},
      {"the step fails", true, false, CaptureOutcome::kFailed, 1, "the phone refused the keys"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    phone::PhoneOptions options;
    options.depth = phone::ColorDepth::kBlackWhite;
    CaptureRig rig(options);
    ASSERT_TRUE(rig.Started());
    AskAt step(c.wanted, c.succeeds);
    CaptureRequest request;
    request.port = rig.phone.DevicePath();
    request.baudRate = 57600;
    request.colorDepth = &kColorDepths[0];  // black and white
    request.betweenDownloads = &step;
    CaptureSession session(request, rig.ui, rig.ui);
    ASSERT_EQ(session.Open(), CaptureSession::Opened::kOk) << session.FailureText();

    Picture picture;
    int downloads = 0;
    const CaptureResult result = session.Capture(picture, [&](int index, const DownloadResult&) {
      ++downloads;
      return index == 0;
    });

    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(downloads, c.downloads);
    EXPECT_EQ(session.FailureText(), c.failure);
    ASSERT_EQ(step.replies.size(), c.wanted ? 1u : 0u);
    // Only a phone in AT mode answers with OK; the step runs at the setup page's speed, and
    // the downloads on both sides of it at high speed.
    if (c.wanted) {
      EXPECT_NE(step.replies.front().find("OK"), std::string::npos);
      EXPECT_EQ(rig.SpeedsOf("41542B43474D4D0D"), std::vector<unsigned>{57600u});  // AT+CGMM CR
    }
    const std::vector<unsigned> reads = rig.BlockReadSpeeds();
    EXPECT_GE(reads.size(), static_cast<std::size_t>(34 * c.downloads));  // 34 blocks each
    EXPECT_EQ(std::count(reads.begin(), reads.end(), 115200u),
              static_cast<std::ptrdiff_t>(reads.size()));
    if (c.outcome == CaptureOutcome::kComplete) {
      EXPECT_TRUE(SamePicture(picture, rig.ExpectedPicture(1040, false)));
    }
    EXPECT_EQ(rig.ui.logLines.back(), "Baudrate restored.") << "back in AT mode at the end";
  }
}

}  // namespace
}  // namespace capture_testing
