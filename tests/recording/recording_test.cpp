// Recordings written by each sink and read back with the format's own decoder: every frame
// pixel for pixel, every duration, the scale, the GIF's reduction of busy frames, and that a
// file appears only when it is whole.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "decoded_animation.h"
#include "recording/recording_file.h"
#include "scratch_folder.h"
#include "screenshot/scale_picture.h"

namespace recording_test {
namespace {

namespace fs = std::filesystem;

// Frame `n`: a few colours (a GIF keeps them exactly) in a layout that moves with n, so that
// no two frames are alike and a shifted or mirrored frame shows.
Picture FewColours(int n) {
  const Rgb colours[] = {{0, 0, 0}, {255, 255, 255}, {200, 30, 40}, {17, 34, 51}, {0, 238, 0}};
  Picture p(101, 80);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 101; ++x) p.SetPixel(x, y, colours[(x / 7 + y / 5 + n) % 5]);
  p.SetPixel(n % 101, 0, {255, 0, 255});
  return p;
}

// Every pixel its own colour: 8080 colours, more than a GIF frame can hold.
Picture ManyColours(int n) {
  Picture p(101, 80);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 101; ++x)
      p.SetPixel(x, y,
                 {static_cast<std::uint8_t>(x * 2 + n), static_cast<std::uint8_t>(y * 3),
                  static_cast<std::uint8_t>((x * y) & 0xFF)});
  return p;
}

struct Frame {
  Picture picture;
  std::int64_t timeMs;
};

struct Recorded {
  std::vector<std::string> warnings;
  std::string error;
};

Recorded Record(const std::string& path, int scale, const std::vector<Frame>& frames,
                std::int64_t endMs) {
  Recorded recorded;
  std::unique_ptr<RecordingSink> sink = OpenRecordingSink(path, scale, &recorded.error);
  if (!sink) return recorded;
  for (const Frame& f : frames) {
    const SinkResult r = sink->AddFrame(f.picture, f.timeMs);
    if (!r.warning.empty()) recorded.warnings.push_back(r.warning);
    if (!r.Ok()) {
      recorded.error = r.error;
      return recorded;
    }
    EXPECT_FALSE(fs::exists(path)) << path << " is there before Finish()";
  }
  const SinkResult r = sink->Finish(endMs);
  if (!r.warning.empty()) recorded.warnings.push_back(r.warning);
  recorded.error = r.error;
  EXPECT_EQ(sink->Frames(), frames.size());
  return recorded;
}

DecodedAnimation Decode(const std::string& path) {
  return path.ends_with(".gif") ? DecodeGif(path) : DecodeWebp(path);
}

TEST(Recording, EveryFrameComesBackExactlyWithItsDuration) {
  struct Case {
    const char* name;
    const char* file;
    int scale;
    std::vector<Frame> frames;
    std::int64_t endMs;
    std::vector<int> durationsMs;
  };
  const std::vector<Frame> four = {
      {FewColours(0), 1000}, {FewColours(1), 1133}, {FewColours(2), 1266}, {FewColours(3), 1401}};
  const Case cases[] = {
      // Times count from the first frame; the last lasts until the end time.
      {"webp", "a.webp", 1, four, 1520, {133, 133, 135, 119}},
      // Hundredths of a second that add up to the times rounded: 13, 27, 40, 52.
      {"gif", "a.gif", 1, four, 1520, {130, 140, 130, 120}},
      {"webp, scaled", "b.webp", 3, four, 1520, {133, 133, 135, 119}},
      {"gif, scaled", "b.gif", 2, four, 1520, {130, 140, 130, 120}},
      // A lossless WebP keeps a frame of 8080 colours exactly.
      {"webp, many colours",
       "c.webp",
       1,
       {{ManyColours(0), 0}, {ManyColours(9), 250}},
       500,
       {250, 250}},
      // The end not after the last frame: it lasts as long as the one before it.
      {"webp, end too early",
       "d.webp",
       1,
       {{FewColours(0), 0}, {FewColours(1), 200}},
       200,
       {200, 200}},
      {"gif, end too early",
       "d.gif",
       1,
       {{FewColours(0), 0}, {FewColours(1), 200}},
       100,
       {200, 200}},
      // A lone frame makes a valid file, shown for the lone-frame time unless the end says.
      // libwebp stores a lone frame as a still picture, which has no duration.
      {"webp, one frame", "e.webp", 1, {{FewColours(4), 50}}, 0, {0}},
      {"gif, one frame", "e.gif", 1, {{FewColours(4), 50}}, 0, {100}},
      {"gif, one frame with an end", "f.gif", 1, {{FewColours(4), 50}}, 850, {800}},
      // Times that do not increase count as 1 ms after the previous frame.
      {"webp, a time going back",
       "g.webp",
       1,
       {{FewColours(0), 500}, {FewColours(1), 400}, {FewColours(2), 600}},
       700,
       {1, 99, 100}},
  };
  for (const auto& c : cases) {
    testing_support::ScratchFolder folder;
    const std::string path = folder / c.file;
    const Recorded recorded = Record(path, c.scale, c.frames, c.endMs);
    ASSERT_EQ(recorded.error, "") << c.name;
    EXPECT_TRUE(recorded.warnings.empty()) << c.name;
    EXPECT_FALSE(fs::exists(path + ".part")) << c.name;
    const DecodedAnimation decoded = Decode(path);
    ASSERT_EQ(decoded.error, "") << c.name;
    ASSERT_EQ(decoded.frames.size(), c.frames.size()) << c.name;
    for (std::size_t i = 0; i < c.frames.size(); ++i)
      EXPECT_TRUE(decoded.frames[i] == ScalePicture(c.frames[i].picture, c.scale))
          << c.name << ": frame " << i;
    EXPECT_EQ(decoded.durationsMs, c.durationsMs) << c.name;
  }
}

TEST(Recording, AGifReducesBusyFramesAndSaysSoOnce) {
  testing_support::ScratchFolder folder;
  const std::string path = folder / "busy.gif";
  const std::vector<Frame> frames = {
      {ManyColours(0), 0}, {FewColours(1), 100}, {ManyColours(5), 200}, {ManyColours(7), 300}};
  const Recorded recorded = Record(path, 1, frames, 400);
  ASSERT_EQ(recorded.error, "");
  ASSERT_EQ(recorded.warnings.size(), 1u);
  EXPECT_NE(recorded.warnings[0].find("256 colours"), std::string::npos) << recorded.warnings[0];

  const DecodedAnimation decoded = DecodeGif(path);
  ASSERT_EQ(decoded.error, "");
  ASSERT_EQ(decoded.frames.size(), 4u);
  EXPECT_TRUE(decoded.frames[1] == frames[1].picture) << "a frame of few colours stays exact";
  for (std::size_t i : {0u, 2u, 3u}) {
    // Reduced to eight levels of red and green and four of blue: near, never exact everywhere.
    int worst[3] = {0, 0, 0};
    const auto& in = frames[i].picture.Pixels();
    const auto& out = decoded.frames[i].Pixels();
    for (std::size_t p = 0; p < in.size(); ++p) {
      worst[0] = std::max(worst[0], std::abs(in[p].r - out[p].r));
      worst[1] = std::max(worst[1], std::abs(in[p].g - out[p].g));
      worst[2] = std::max(worst[2], std::abs(in[p].b - out[p].b));
    }
    EXPECT_LE(worst[0], 36) << "frame " << i;
    EXPECT_LE(worst[1], 36) << "frame " << i;
    EXPECT_LE(worst[2], 85) << "frame " << i;
    EXPECT_FALSE(decoded.frames[i] == frames[i].picture) << "frame " << i;
  }
  // The same frame always comes out the same.
  EXPECT_TRUE(decoded.frames[0] == DecodeGif(path).frames[0]);
}

TEST(Recording, NumberedPicturesArePngsOfEachFrame) {
  testing_support::ScratchFolder folder;
  const std::string pattern = folder / "100%%-frame-%03d.png";
  const std::vector<Frame> frames = {
      {FewColours(0), 1000}, {ManyColours(1), 1040}, {FewColours(2), 1080}};
  const Recorded recorded = Record(pattern, 2, frames, 1100);
  ASSERT_EQ(recorded.error, "");
  for (int n = 1; n <= 3; ++n) {
    const std::string path = folder / ("100%-frame-00" + std::to_string(n) + ".png");
    std::string error;
    const Picture picture = DecodePng(path, &error);
    ASSERT_EQ(error, "") << path;
    EXPECT_TRUE(picture == ScalePicture(frames[n - 1].picture, 2)) << path;
  }
  EXPECT_FALSE(fs::exists(folder / "100%-frame-004.png"));
  // Each picture's time, and the end of the last, for tools that put them together again.
  std::ifstream times(folder / "frames.txt");
  std::stringstream text;
  text << times.rdbuf();
  EXPECT_EQ(text.str(),
            "0 100%-frame-001.png\n40 100%-frame-002.png\n80 100%-frame-003.png\n100 end\n");
}

TEST(Recording, NoFileWithoutAFinishedFrame) {
  for (const char* file : {"none.webp", "none.gif", "none.mp4", "none.mkv", "none-%d.png"}) {
    testing_support::ScratchFolder folder;
    const std::string path = folder / file;
    std::string error;
    {
      // Finish() with no frame: an error, and no file.
      std::unique_ptr<RecordingSink> sink = OpenRecordingSink(path, 1, &error);
      ASSERT_TRUE(sink) << error;
      const SinkResult r = sink->Finish(1000);
      EXPECT_NE(r.error.find("no frame"), std::string::npos) << file << ": " << r.error;
      EXPECT_FALSE(sink->AddFrame(FewColours(0), 0).Ok()) << file << ": a frame after the end";
    }
    {
      // A sink given up without Finish(): nothing of a WebP or GIF is left.
      std::unique_ptr<RecordingSink> sink = OpenRecordingSink(path, 1, &error);
      ASSERT_TRUE(sink->AddFrame(FewColours(0), 0).Ok()) << file;
      ASSERT_TRUE(sink->AddFrame(FewColours(1), 100).Ok()) << file;
    }
    // Numbered pictures are each whole once added, so those stay.
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
      left.insert(entry.path().filename().string());
    const bool numbered = std::string(file).find('%') != std::string::npos;
    const std::set<std::string> expected =
        numbered ? std::set<std::string>{"none-1.png", "none-2.png"} : std::set<std::string>{};
    EXPECT_EQ(left, expected) << file;
  }
}

TEST(Recording, AFileThatCannotBeWrittenIsAnError) {
  testing_support::ScratchFolder folder;
  for (const char* file :
       {"missing/a.webp", "missing/a.gif", "missing/a.mp4", "missing/a.mkv", "missing/a-%d.png"}) {
    const std::string path = folder / file;
    std::string error;
    std::unique_ptr<RecordingSink> sink = OpenRecordingSink(path, 1, &error);
    ASSERT_TRUE(sink) << error;
    SinkResult r = sink->AddFrame(FewColours(0), 0);
    if (r.Ok()) r = sink->Finish(100);
    EXPECT_NE(r.error.find(folder / "missing/a"), std::string::npos) << file << ": " << r.error;
  }
}

// Every format's files get the mode the umask leaves, as a picture saved by hand would.
TEST(Recording, FilesTakeTheModeTheUmaskLeaves) {
  struct UmaskRestorer {
    ~UmaskRestorer() { umask(saved); }
    mode_t saved = umask(022);
  } restorer;
  for (const mode_t mask : {022, 077, 002}) {
    umask(mask);
    for (const char* file : {"a.webp", "a.gif", "a.mp4", "a.mkv", "a-%d.png"}) {
      testing_support::ScratchFolder folder;
      const Recorded recorded = Record(folder / file, 1, {{FewColours(0), 0}}, 100);
      ASSERT_EQ(recorded.error, "") << file;
      const std::string written = folder / (file[1] == '-' ? "a-1.png" : file);
      struct stat st {};
      ASSERT_EQ(stat(written.c_str(), &st), 0) << written;
      EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << file << " under umask " << std::oct << mask;
    }
  }
}

}  // namespace
}  // namespace recording_test
