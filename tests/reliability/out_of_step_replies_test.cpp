// Replies out of step with their requests. A reply sent twice, or a stray byte after one, lets
// every later read of a block return its 35 bytes, yet they are the bytes of another block (or
// shifted by one): the picture would be wrong. The download sees the bytes that should not be
// there and puts the replies back in step, so the capture is complete and shows the display.
// The same faults on the buffer-address answer make it other than 8 bytes long, which gives the
// address 0, and the download reads memory that is not the display: that may never count as a
// complete capture, or a wrong picture is reported as success.
//
// Replies are counted as the phone sends them in BFB mode. The first ping finds it in AT mode
// and gets none; after "at^sbfb=1" come the ping and open check of IsBfbOpen (1, 2), the speed
// acknowledgement (3), the display type (4), the buffer address (5), then the 34 blocks of a
// black-and-white download (6 to 39).

#include <gtest/gtest.h>

#include <string>

#include "phone/virtual_phone.h"
#include "recording_front_end.h"
#include "screenshot/capture_workflow.h"
#include "screenshot/picture.h"
#include "serial/tat_command.h"

namespace {

struct OutOfStepCase {
  const char* name;
  phone::PhoneFaults faults;
  bool putBackInStep;  // a block's reply: the download recovers the phone's picture
};

phone::PhoneFaults Doubled(unsigned every) {
  phone::PhoneFaults f;
  f.doubleEvery = every;
  return f;
}
phone::PhoneFaults Stray(unsigned every) {
  phone::PhoneFaults f;
  f.strayEvery = every;
  return f;
}

struct Capture {
  CaptureOutcome outcome;
  bool everyDownloadComplete = true;
  Picture picture;
  Picture shown;  // what the phone's display shows
};

Capture CaptureFrom(const phone::PhoneFaults& faults) {
  phone::PhoneOptions options;
  options.depth = phone::ColorDepth::kBlackWhite;
  options.faults = faults;
  phone::VirtualPhone phone(options);
  std::string error;
  EXPECT_TRUE(phone.Start(&error)) << error;

  RecordingFrontEnd ui;
  TATCommand port(&ui);
  ui.colorDepthIndex = 0;
  port.SetPortSettings(phone.DevicePath(), 57600, 8, "1", "none", kStartupTimeouts);

  Capture capture;
  CaptureWorkflow workflow(port, ui.Roles(), capture.picture);
  capture.outcome = workflow
                        .Run([&](int, const DownloadResult& result) {
                          capture.everyDownloadComplete =
                              capture.everyDownloadComplete && result.Complete();
                          return false;
                        })
                        .outcome;
  port.ClosePort();
  capture.shown = phone.ShownPicture();
  phone.Stop();
  return capture;
}

void PrintTo(const OutOfStepCase& c, std::ostream* out) { *out << c.name; }

class OutOfStepReplies : public ::testing::TestWithParam<OutOfStepCase> {};

TEST_P(OutOfStepReplies, GiveThePhonesPictureOrNoCompleteCapture) {
  const OutOfStepCase& c = GetParam();
  const Capture capture = CaptureFrom(c.faults);
  if (c.putBackInStep) {
    EXPECT_EQ(capture.outcome, CaptureOutcome::kComplete);
    EXPECT_TRUE(capture.picture == capture.shown) << "the picture is not the phone's";
  } else {
    EXPECT_NE(capture.outcome, CaptureOutcome::kComplete);
    EXPECT_FALSE(capture.everyDownloadComplete);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, OutOfStepReplies,
    ::testing::Values(OutOfStepCase{"BlockReplySentTwice", Doubled(9), true},
                      OutOfStepCase{"StrayByteAfterABlock", Stray(9), true},
                      OutOfStepCase{"LastBlockReplySentTwice", Doubled(39), true},
                      OutOfStepCase{"StrayByteAfterTheLastBlock", Stray(39), true},
                      OutOfStepCase{"AddressSentTwice", Doubled(5), false},
                      OutOfStepCase{"StrayByteAfterTheAddress", Stray(5), false}),
    [](const auto& info) { return std::string(info.param.name); });

// The same capture without a fault is complete and shows the display, so the checks above
// fail for the fault and not for the capture.
TEST(OutOfStepReplies, AFaultlessCaptureIsComplete) {
  const Capture capture = CaptureFrom({});
  EXPECT_EQ(capture.outcome, CaptureOutcome::kComplete);
  EXPECT_TRUE(capture.everyDownloadComplete);
  EXPECT_TRUE(capture.picture == capture.shown);
}

}  // namespace
