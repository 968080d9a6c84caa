// The live loop against the animated virtual phone: every frame exactly the one the phone
// served, in one stay in BFB mode, each frame's end checked by the next frame's first block; a
// frame whose last reply is followed by bytes; a stop or a cancel in the middle of a frame; a
// line lost in the middle of the live view.

#include "screenshot/live_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "bfb/hex_frame.h"
#include "capture_rig.h"
#include "picture_checks.h"
#include "scratch_folder.h"
#include "screenshot/pixel_format.h"

namespace capture_testing {
namespace {

using Lines = std::vector<std::string>;

std::size_t Count(const Lines& lines, const std::string& line) {
  return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
}

// The picture frame `number` of the phone's frame dump decodes to.
Picture DumpedFrame(const std::string& prefix, unsigned number, PixelFormat format) {
  std::ifstream in(phone::FrameDumpPath(prefix, number), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_FALSE(bytes.empty()) << "no dump of frame " << number;
  Picture picture;
  PaintDumpText(format, BytesToHex(bytes), picture, false);
  return picture;
}

struct DepthCase {
  const char* name;
  // Names the case in test listings (the default prints its bytes).
  friend void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.name; }
  phone::ColorDepth depth;
  int colorIndex;
  PixelFormat format;
  unsigned blocks;  // memory reads of one frame
};

class LiveLoopOfEachDepth : public testing::TestWithParam<DepthCase> {};

TEST_P(LiveLoopOfEachDepth, EveryFrameIsTheOneThePhoneServed) {
  const DepthCase& c = GetParam();
  const testing_support::ScratchFolder dumps("tarnvik-live");
  const std::string prefix = dumps.Path().string() + "/frame-";
  phone::PhoneOptions options;
  options.depth = c.depth;
  options.animate = true;
  options.dumpFramesPrefix = prefix;
  CaptureRig rig(options, 19200);
  ASSERT_TRUE(rig.Started());
  rig.ui.autoBaudRate = true;
  rig.ui.colorDepthIndex = c.colorIndex;

  constexpr int kFrames = 4;
  std::vector<Picture> frames;
  std::vector<std::chrono::steady_clock::time_point> times;
  Picture picture;
  // The tolerant policy: a reply that a busy machine reads late is asked again.
  const LiveResult result = LiveLoop(rig.port, rig.ui.Roles(), picture, kTolerantCapture)
                                .Run([&](const LiveFrame& frame) {
                                  EXPECT_TRUE(frame.complete);
                                  frames.push_back(frame.picture);
                                  times.push_back(frame.time);
                                  return frame.completeFrames < kFrames;
                                });

  EXPECT_EQ(result.end, LiveEnd::kStopped);
  EXPECT_EQ(result.completeFrames, kFrames);
  EXPECT_EQ(result.incompleteFrames, 0);
  ASSERT_EQ(frames.size(), static_cast<std::size_t>(kFrames));
  // Each frame's end is checked by asking for the next frame's first block, which that frame
  // then takes as its own: one memory read a block, the open check, and the first block of a
  // fifth frame asked for after the fourth (the phone counts that frame as served).
  EXPECT_EQ(rig.phone.FramesServed(), static_cast<unsigned>(kFrames) + 1);
  EXPECT_EQ(rig.phone.MemoryReads(), 1 + kFrames * c.blocks + 1);
  for (unsigned n = 1; n <= kFrames; ++n) {
    EXPECT_TRUE(SamePicture(frames[n - 1], DumpedFrame(prefix, n, c.format))) << "frame " << n;
    if (n > 1) {
      EXPECT_FALSE(frames[n - 1] == frames[n - 2]) << "frame " << n << " did not change";
      EXPECT_GT(times[n - 1], times[n - 2]);
    }
  }
  // BFB mode entered and left once; the download announced once.
  const Lines& log = rig.ui.logLines;
  EXPECT_EQ(Count(log, "Mobile in BFB mode now."), 1u);
  EXPECT_EQ(Count(log, "downloading screen, please wait... "), 1u);
  EXPECT_EQ(log.back(), "Baudrate restored.");
  EXPECT_EQ(Count(log, "BFB mode closed"), 1u);
  EXPECT_EQ(rig.phone.Mode(), phone::PhoneMode::kAt);
  EXPECT_FALSE(rig.port.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Depths, LiveLoopOfEachDepth,
    testing::Values(DepthCase{"bw", phone::ColorDepth::kBlackWhite, 0, PixelFormat::kMono, 34},
                    DepthCase{"c256", phone::ColorDepth::k256, 1, PixelFormat::kColor256, 261},
                    DepthCase{"c4096", phone::ColorDepth::k4096, 2, PixelFormat::kColor4096, 522}),
    [](const testing::TestParamInfo<DepthCase>& info) { return std::string(info.param.name); });

// Bytes after a frame's last reply: the reply sent twice, or a stray byte after it. They are
// not taken for the next frame's first block: the frame's last block is asked again to tell
// whether the frame was in step, and the next frame asks for its first block anew. Every frame
// is one the phone served, whole (its animation moves on with each new read of the first
// block, so frames may be skipped).
TEST(LiveLoopFrameEnd, BytesAfterTheLastReplyAreNotTakenForTheNextFrame) {
  struct Case {
    const char* name;
    phone::PhoneFaults faults;
  };
  // BFB replies: ping and open check (1, 2), speed (3), display type (4), buffer address (5),
  // the 34 blocks of frame 1 (6 to 39), so every 39th reply is frame 1's last and others later.
  phone::PhoneFaults doubled;
  doubled.doubleEvery = 39;
  phone::PhoneFaults stray;
  stray.strayEvery = 39;
  for (const Case& c : {Case{"reply sent twice", doubled}, Case{"stray byte", stray}}) {
    SCOPED_TRACE(c.name);
    const testing_support::ScratchFolder dumps("tarnvik-live");
    const std::string prefix = dumps.Path().string() + "/frame-";
    phone::PhoneOptions options;
    options.depth = phone::ColorDepth::kBlackWhite;
    options.animate = true;
    options.dumpFramesPrefix = prefix;
    options.faults = c.faults;
    CaptureRig rig(options, 19200);
    ASSERT_TRUE(rig.Started());
    rig.ui.autoBaudRate = true;
    rig.ui.colorDepthIndex = 0;

    constexpr int kFrames = 4;
    std::vector<Picture> frames;
    Picture picture;
    const LiveResult result = LiveLoop(rig.port, rig.ui.Roles(), picture, kTolerantCapture)
                                  .Run([&](const LiveFrame& frame) {
                                    EXPECT_TRUE(frame.complete);
                                    frames.push_back(frame.picture);
                                    return frame.completeFrames < kFrames;
                                  });

    EXPECT_EQ(result.end, LiveEnd::kStopped);
    EXPECT_EQ(result.completeFrames, kFrames);
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(kFrames));
    // Blocks asked again: the faults were met.
    EXPECT_GT(rig.phone.MemoryReads(), 1u + kFrames * 34u + 1u);
    unsigned dump = 0;
    for (std::size_t n = 0; n < frames.size(); ++n) {
      bool found = false;
      while (!found && dump < rig.phone.FramesServed())
        found = SamePicture(frames[n], DumpedFrame(prefix, ++dump, PixelFormat::kMono));
      EXPECT_TRUE(found) << "frame " << n + 1 << " is none the phone served after frame " << n;
    }
    EXPECT_EQ(rig.phone.Mode(), phone::PhoneMode::kAt);
  }
}

// The loop ended after a few blocks of its third frame, by the live view's own stop or by the
// main window's cancel: the phone is back in AT mode and the port is free for the next capture.
TEST(LiveLoopEndedMidFrame, LeavesBfbModeAndFreesThePort) {
  struct Case {
    const char* name;
    bool cancel;
    LiveEnd end;
  };
  for (const Case& c :
       {Case{"stop", false, LiveEnd::kStopped}, Case{"cancel", true, LiveEnd::kCancelled}}) {
    SCOPED_TRACE(c.name);
    phone::PhoneOptions options;
    options.depth = phone::ColorDepth::k256;
    options.animate = true;
    CaptureRig rig(options, 57600);
    ASSERT_TRUE(rig.Started());
    rig.ui.colorDepthIndex = 1;

    Picture picture;
    LiveLoop live(rig.port, rig.ui.Roles(), picture, kTolerantCapture);
    int complete = 0;
    int pumpsInThirdFrame = 0;
    rig.ui.onProcessMessages = [&] {
      if (complete == 2 && ++pumpsInThirdFrame == 10) {
        if (c.cancel)
          rig.ui.cancelRequested = true;
        else
          live.RequestStop();
      }
    };
    const LiveResult result = live.Run([&](const LiveFrame& frame) {
      complete = frame.completeFrames;
      return true;
    });

    EXPECT_EQ(result.end, c.end);
    EXPECT_EQ(result.completeFrames, 2);
    EXPECT_EQ(rig.phone.FramesServed(), 3u);
    // The third frame ended early: fewer reads than the open check and three whole frames of
    // 261 blocks.
    EXPECT_LT(rig.phone.MemoryReads(), 1u + 3 * 261);
    EXPECT_EQ(rig.ui.logLines.back(), "Baudrate restored.");
    EXPECT_FALSE(rig.port.IsOpen());
    EXPECT_EQ(rig.phone.Mode(), phone::PhoneMode::kAt);

    rig.ui.cancelRequested = false;
    rig.ui.onProcessMessages = nullptr;
    rig.ui.logLines.clear();
    EXPECT_EQ(CaptureWorkflow(rig.port, rig.ui.Roles(), picture).RunOnce().outcome,
              CaptureOutcome::kComplete);
    EXPECT_EQ(rig.ui.logLines.front(), "Try #0") << "the next capture needed more attempts";
  }
}

// The cable pulled, or the phone falls silent, in the middle of the third frame: the loop ends
// as a lost line with the two frames before it, and the port closed. Without a silence limit
// (the exact policy) a silent line shows as a frame without one whole reply; the tolerant
// policy ends at the silence limit, inside the third frame.
TEST(LiveLoopLineLost, EndsWithTheFramesBeforeIt) {
  struct Case {
    const char* name;
    bool hangUp;
    CapturePolicy policy;
    int incompleteFrames;
  };
  for (const Case& c : {Case{"hang-up", true, {}, 0}, Case{"silence", false, {}, 2},
                        Case{"hang-up, tolerant", true, kTolerantCapture, 0},
                        Case{"silence, tolerant", false, kTolerantCapture, 0}}) {
    SCOPED_TRACE(c.name);
    phone::PhoneOptions options;
    options.depth = phone::ColorDepth::kBlackWhite;
    options.animate = true;
    const unsigned answered = 1 + 2 * 34 + 5;  // the open check, two frames, five blocks
    if (c.hangUp)
      options.faults.hangUpAfterReads = answered;
    else
      options.faults.silenceAfterReads = answered;
    CaptureRig rig(options, 57600);
    ASSERT_TRUE(rig.Started());

    Picture picture;
    int completeInSink = 0;
    const LiveResult result =
        LiveLoop(rig.port, rig.ui.Roles(), picture, c.policy).Run([&](const LiveFrame& frame) {
          completeInSink += frame.complete ? 1 : 0;
          return true;
        });

    EXPECT_EQ(result.end, LiveEnd::kLineLost);
    EXPECT_EQ(result.completeFrames, 2);
    EXPECT_EQ(completeInSink, 2);
    EXPECT_FALSE(rig.port.IsOpen());
    EXPECT_EQ(result.incompleteFrames, c.incompleteFrames);
    if (c.hangUp) {
      EXPECT_TRUE(static_cast<bool>(result.capture.portError));
    }
  }
}

}  // namespace
}  // namespace capture_testing
