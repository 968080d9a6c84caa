// LiveRecording between the live loop and a sink: only whole frames go in, timed from the
// first one; a failed sink takes nothing more and leaves no recording to finish.

#include "recording/live_recording.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "screenshot/picture.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Notes every frame's time; fails at the frame numbered `failAt` (0: never), or finds its
// reader gone there.
class NotingSink : public RecordingSink {
 public:
  // Keeps a reference to the caller's vector, not a copy, so a test can still read the times once
  // the sink has been moved into a recording. The vector must therefore be declared before the
  // recording and outlive it.
  explicit NotingSink(std::vector<std::int64_t>& times, std::size_t failAt = 0,
                      bool readerGone = false)
      : times_(times), failAt_(failAt), readerGone_(readerGone) {}
  SinkResult AddFrame(const Picture&, std::int64_t timeMs) override {
    // The frame being offered has the number times_.size() + 1, so failAt 2 lets one frame in and
    // refuses the next, and 0 never matches. The reader-gone line has to come first: both lines
    // test the same number, and the other order would report "disk full". A refused frame is not
    // noted, so another call would be refused again.
    if (times_.size() + 1 == failAt_ && readerGone_) return {{}, {}, true};
    if (times_.size() + 1 == failAt_) return {"disk full", {}};
    times_.push_back(timeMs);
    return {};
  }
  SinkResult Finish(std::int64_t endMs) override {
    // Set before the check for frames, so -1 means that Finish() was never called, even for a sink
    // that holds nothing.
    finishedAt = endMs;
    return times_.empty() ? SinkResult{"nothing recorded", {}} : SinkResult{};
  }
  std::size_t Frames() const override { return times_.size(); }
  std::int64_t finishedAt = -1;

 private:
  std::vector<std::int64_t>& times_;
  std::size_t failAt_;
  bool readerGone_;
};

TEST(LiveRecording, RecordsWholeFramesTimedFromTheFirst) {
  std::vector<std::int64_t> times;
  auto sink = std::make_unique<NotingSink>(times);
  // Taken before the move, while `sink` still points to the object. The recording owns it
  // afterwards, so `noted` is good only as long as `recording` lives.
  NotingSink& noted = *sink;
  LiveRecording recording(std::move(sink));
  const Picture picture;
  const Clock::time_point start = Clock::now();
  struct Frame {
    int atMs;
    bool complete;
  };
  // The incomplete frame at 0 ms is dropped without starting the clock, so the one at 40 ms
  // becomes time 0, 200 becomes 160 and 350 becomes 310. Add() still returns Ok for the dropped
  // frames.
  for (const Frame f :
       {Frame{0, false}, Frame{40, true}, Frame{190, false}, Frame{200, true}, Frame{350, true}}) {
    EXPECT_TRUE(recording.Add({picture, start + milliseconds(f.atMs), f.complete}).Ok());
  }

  EXPECT_EQ(times, (std::vector<std::int64_t>{0, 160, 310}));
  EXPECT_EQ(recording.Frames(), 3u);
  EXPECT_EQ(recording.LastMs(), 310);
  EXPECT_TRUE(recording.Finish().Ok());
  EXPECT_EQ(noted.finishedAt, 310);
  EXPECT_EQ(recording.Summary(), "3 frames in 0.31 s");
}

TEST(LiveRecording, AFailedSinkTakesNoMoreAndCannotFinish) {
  std::vector<std::int64_t> times;
  LiveRecording recording(std::make_unique<NotingSink>(times, 2));
  const Picture picture;
  const Clock::time_point start = Clock::now();

  EXPECT_TRUE(recording.Add({picture, start, true}).Ok());
  EXPECT_EQ(recording.Add({picture, start + milliseconds(100), true}).error, "disk full");
  // The failure is reported once, and later frames are dropped with Ok. This also shows that the
  // sink was not asked again, since it would have answered "disk full" once more.
  EXPECT_TRUE(recording.Add({picture, start + milliseconds(200), true}).Ok());

  EXPECT_EQ(times.size(), 1u) << "nothing after the failure";
  // The sink did take one frame, but after a failure the recording counts none.
  EXPECT_EQ(recording.Frames(), 0u);
  EXPECT_FALSE(recording.Finish().Ok());
}

TEST(LiveRecording, AStreamWhoseReaderWentAwayHasEndedWithoutAnError) {
  std::vector<std::int64_t> times;
  auto sink = std::make_unique<NotingSink>(times, 3, true);
  NotingSink& noted = *sink;
  LiveRecording recording(std::move(sink));
  const Picture picture;
  const Clock::time_point start = Clock::now();
  // With failAt 3 the frames at 0 and 100 ms go in, the one at 200 finds the reader gone, and the
  // one at 300 is dropped. All four calls return Ok.
  for (const int atMs : {0, 100, 200, 300})
    EXPECT_TRUE(recording.Add({picture, start + milliseconds(atMs), true}).Ok());

  EXPECT_TRUE(recording.ReaderGone());
  EXPECT_EQ(times.size(), 2u) << "nothing after the reader went";
  EXPECT_EQ(recording.Frames(), 2u);
  EXPECT_TRUE(recording.Finish().Ok());
  EXPECT_EQ(noted.finishedAt, -1) << "nothing to finish";
}

TEST(LiveRecording, AStopBeforeItWasAskedForSaysWhatTheFileHolds) {
  std::vector<std::int64_t> times;
  LiveRecording recording(std::make_unique<NotingSink>(times));
  const Picture picture;
  const Clock::time_point start = Clock::now();
  EXPECT_TRUE(recording.Add({picture, start, true}).Ok());
  EXPECT_EQ(recording.StoppedEarlyText("the phone stopped answering", "a.webp"),
            "recording stopped after 1 frame (0.00 s): the phone stopped answering; a.webp "
            "holds that frame");
  // 21370 ms after the first frame is shown as 21.37 s, and the counter in the file name must
  // appear in the text as it was given.
  EXPECT_TRUE(recording.Add({picture, start + milliseconds(21370), true}).Ok());
  EXPECT_EQ(recording.StoppedEarlyText("can't read from COM Port", "clip-%03d.png"),
            "recording stopped after 2 frames (21.37 s): can't read from COM Port; "
            "clip-%03d.png holds those frames");
}

TEST(LiveRecording, NothingRecordedIsAnError) {
  std::vector<std::int64_t> times;
  LiveRecording recording(std::make_unique<NotingSink>(times));
  EXPECT_FALSE(recording.Finish().Ok());
}

}  // namespace
