// Videos and y4m streams read back with FFmpeg's own readers, as video tools read them: the
// frames, their time stamps, the size, and the colours (near for H.264, exact for y4m).

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "decoded_video.h"
#include "recording/recording_file.h"
#include "scratch_folder.h"
#include "screenshot/scale_picture.h"

namespace recording_test {
namespace {

// A frame that differs from the others everywhere: bands of the phone's kind of flat colours
// that move with n, and a gradient in the lower half.
Picture Scene(int n) {
  const Rgb colours[] = {{0, 0, 0}, {255, 255, 255}, {200, 30, 40}, {17, 34, 51}, {0, 238, 0}};
  Picture p(101, 80);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 101; ++x)
      p.SetPixel(x, y,
                 y < 40 ? colours[(x / 9 + y / 8 + n) % 5]
                        : Rgb{static_cast<std::uint8_t>(x * 2 + 40 * n),
                              static_cast<std::uint8_t>(y * 3), static_cast<std::uint8_t>(n * 60)});
  return p;
}

struct ColourError {
  double mean = 0;  // over every channel of every pixel
  int most = 0;
};

ColourError Compare(const Picture& a, const Picture& b) {
  ColourError e;
  if (a.Width() != b.Width() || a.Height() != b.Height()) return {255, 255};
  double sum = 0;
  for (std::size_t i = 0; i < a.Pixels().size(); ++i) {
    const Rgb p = a.Pixels()[i], q = b.Pixels()[i];
    for (const int d : {p.r - q.r, p.g - q.g, p.b - q.b}) {
      sum += std::abs(d);
      e.most = std::max(e.most, std::abs(d));
    }
  }
  e.mean = sum / (3.0 * a.Pixels().size());
  return e;
}

TEST(Video, EachFrameKeepsItsTimeAndLooksAlike) {
  const struct {
    const char* file;
    const char* format;
    int scale;
    int width, height;  // enlarged by the scale rounded up to an even number
  } cases[] = {
      {"a.mp4", "mov,mp4,m4a,3gp,3g2,mj2", 1, 202, 160},
      {"A.MKV", "matroska,webm", 3, 404, 320},
  };
  // Uneven steps, starting late: times count from the first frame.
  const std::int64_t times[] = {5000, 5040, 5200, 5230};
  const std::int64_t endMs = 5500;
  for (const auto& c : cases) {
    testing_support::ScratchFolder folder;
    const std::string path = folder / c.file;
    std::string error;
    std::unique_ptr<RecordingSink> sink = OpenRecordingSink(path, c.scale, &error);
    ASSERT_TRUE(sink) << error;
    for (int i = 0; i < 4; ++i) ASSERT_EQ(sink->AddFrame(Scene(i), times[i]).error, "") << c.file;
    EXPECT_FALSE(std::filesystem::exists(path)) << c.file << " before Finish()";
    ASSERT_EQ(sink->Finish(endMs).error, "") << c.file;

    const DecodedVideo video = DecodeVideo(path);
    ASSERT_EQ(video.error, "") << c.file;
    EXPECT_EQ(video.format, c.format);
    EXPECT_EQ(video.codec, "h264");
    EXPECT_EQ(video.pixelFormat, "yuv420p");
    EXPECT_TRUE(video.limitedRange) << c.file;
    EXPECT_TRUE(video.bt601) << c.file;
    EXPECT_EQ(video.width, c.width);
    EXPECT_EQ(video.height, c.height);
    ASSERT_EQ(video.frames.size(), 4u) << c.file;
    const std::int64_t expectedTimes[] = {0, 40, 200, 230};
    for (int i = 0; i < 4; ++i) {
      const DecodedVideoFrame& f = video.frames[i];
      EXPECT_EQ(f.timeMs, expectedTimes[i]) << c.file << " frame " << i;
      const ColourError e = Compare(f.rgb, ScalePicture(Scene(i), (c.scale + 1) / 2 * 2));
      EXPECT_LT(e.mean, 1.5) << c.file << " frame " << i;
      EXPECT_LE(e.most, 16) << c.file << " frame " << i;
    }
    // The last frame lasts until the end.
    EXPECT_EQ(video.durationMs, endMs - times[0]) << c.file;
  }
}

// The planes of the y4m stream's frames: BT.601 limited-range values of each colour, which
// every reader must see as they are.
struct Yuv {
  std::uint8_t y, cb, cr;
};
constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255},
    kBlack{0, 0, 0}, kGrey{128, 128, 128};
constexpr Yuv kRedYuv{81, 90, 240}, kGreenYuv{145, 54, 34}, kBlueYuv{41, 240, 110},
    kWhiteYuv{235, 128, 128}, kBlackYuv{16, 128, 128}, kGreyYuv{126, 128, 128};

// Picture n: a left part of one colour, the rest of another, with one odd pixel.
struct Split {
  Rgb left, right, dot;
  Yuv leftYuv, rightYuv, dotYuv;
};
const Split kSplits[] = {
    {kRed, kGreen, kWhite, kRedYuv, kGreenYuv, kWhiteYuv},
    {kBlue, kBlack, kGrey, kBlueYuv, kBlackYuv, kGreyYuv},
    {kWhite, kRed, kBlue, kWhiteYuv, kRedYuv, kBlueYuv},
};
Picture SplitPicture(const Split& s) {
  Picture p(101, 80);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 101; ++x) p.SetPixel(x, y, x < 33 ? s.left : s.right);
  p.SetPixel(100, 79, s.dot);
  return p;
}

// Where the stream's pixel (x, y) of a frame enlarged `scale` times comes from.
Yuv Expected(const Split& s, int x, int y, int scale) {
  if (x / scale == 100 && y / scale == 79) return s.dotYuv;
  return x / scale < 33 ? s.leftYuv : s.rightYuv;
}

TEST(Video, AY4mStreamRepeatsEachFrameForItsTimeWithExactColours) {
  testing_support::ScratchFolder folder;
  const std::string path = folder / "stream.y4m";
  std::FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::string error;
  std::unique_ptr<RecordingSink> sink =
      OpenRecordingStream("y4m", out, "standard output", 1, &error);
  ASSERT_TRUE(sink) << error;
  // Stream frames every 40 ms: 0-80 show the first, 120-240 the second, 280-360 the third;
  // a frame between two stream frames (at 250 ms, replaced at 260) is not seen.
  ASSERT_EQ(sink->AddFrame(SplitPicture(kSplits[0]), 700).error, "");
  ASSERT_EQ(sink->AddFrame(SplitPicture(kSplits[1]), 800).error, "");
  ASSERT_EQ(sink->AddFrame(SplitPicture(kSplits[0]), 950).error, "");
  ASSERT_EQ(sink->AddFrame(SplitPicture(kSplits[2]), 960).error, "");
  ASSERT_EQ(sink->Finish(1100).error, "");
  EXPECT_EQ(sink->Frames(), 4u);
  std::fclose(out);

  std::ifstream in(path, std::ios::binary);
  std::string header;
  std::getline(in, header);
  EXPECT_EQ(header, "YUV4MPEG2 W202 H160 F25:1 Ip A1:1 C420jpeg XCOLORRANGE=LIMITED");

  // Read as `ffmpeg -i -` reads a pipe: without seeking.
  std::FILE* reading = std::fopen(path.c_str(), "rb");
  ASSERT_NE(reading, nullptr);
  const DecodedVideo video = DecodeVideo("pipe:" + std::to_string(fileno(reading)));
  std::fclose(reading);
  ASSERT_EQ(video.error, "");
  EXPECT_EQ(video.format, "yuv4mpegpipe");
  EXPECT_EQ(video.pixelFormat, "yuv420p");
  EXPECT_TRUE(video.limitedRange);
  EXPECT_EQ(video.framesPerSecond, 25.0);
  const int shown[] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2};
  ASSERT_EQ(video.frames.size(), std::size(shown));
  for (std::size_t i = 0; i < video.frames.size(); ++i) {
    const DecodedVideoFrame& f = video.frames[i];
    const Split& s = kSplits[shown[i]];
    EXPECT_EQ(f.timeMs, static_cast<std::int64_t>(40 * i));
    int wrong = 0;
    for (int y = 0; y < 160; ++y)
      for (int x = 0; x < 202; ++x) {
        const Yuv e = Expected(s, x, y, 2);
        const std::size_t c = static_cast<std::size_t>(y / 2) * 101 + x / 2;
        wrong +=
            f.y[static_cast<std::size_t>(y) * 202 + x] != e.y || f.cb[c] != e.cb || f.cr[c] != e.cr;
      }
    EXPECT_EQ(wrong, 0) << "stream frame " << i;
    // And the colours come back through the reader's own conversion.
    EXPECT_LE(Compare(f.rgb, ScalePicture(SplitPicture(s), 2)).most, 2) << "stream frame " << i;
  }
}

TEST(Video, AStreamThatCannotBeWrittenIsAnError) {
  std::FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  std::string error;
  std::unique_ptr<RecordingSink> sink =
      OpenRecordingStream("y4m", full, "standard output", 1, &error);
  ASSERT_TRUE(sink) << error;
  const SinkResult r = sink->AddFrame(SplitPicture(kSplits[0]), 0);
  EXPECT_EQ(r.error, "cannot record to standard output: No space left on device");
  EXPECT_FALSE(r.readerGone);
  EXPECT_FALSE(sink->AddFrame(SplitPicture(kSplits[1]), 40).Ok());
  std::fclose(full);
}

// A reader that closed the pipe (`| head`) ends the stream without an error: SIGPIPE ignored,
// as the command line has it, the write's EPIPE says the reader has gone.
TEST(Video, AStreamWhoseReaderWentAwayEndsWithoutAnError) {
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  std::FILE* out = fdopen(ends[1], "wb");
  ASSERT_NE(out, nullptr);
  std::string error;
  std::unique_ptr<RecordingSink> sink =
      OpenRecordingStream("y4m", out, "standard output", 1, &error);
  ASSERT_TRUE(sink) << error;
  const SinkResult r = sink->AddFrame(SplitPicture(kSplits[0]), 0);
  EXPECT_EQ(r.error, "");
  EXPECT_TRUE(r.readerGone);
  EXPECT_EQ(sink->AddFrame(SplitPicture(kSplits[1]), 40).error,
            "the recording to standard output has ended");
  std::fclose(out);
  sigaction(SIGPIPE, &previous, nullptr);
}

}  // namespace
}  // namespace recording_test
