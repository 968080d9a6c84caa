// Which sink a file name asks for, the names it refuses, and the numbers in numbered names.

#include <gtest/gtest.h>

#include "recording/numbered_name.h"
#include "recording/recording_file.h"

namespace recording_test {
namespace {

TEST(RecordingNames, TheEndingOrACounterPicksTheSink) {
  struct Case {
    const char* path;
    std::optional<RecordingFormat> format;
  };
  const Case cases[] = {
      {"live.webp", RecordingFormat::kWebp},
      {"LIVE.WebP", RecordingFormat::kWebp},
      {"live.gif", RecordingFormat::kGif},
      {"out/Live.GIF", RecordingFormat::kGif},
      {"50%.gif", RecordingFormat::kGif},  // no counter: the name as it is
      {"live.mp4", RecordingFormat::kMp4},
      {"Live.MP4", RecordingFormat::kMp4},
      {"live.mkv", RecordingFormat::kMatroska},
      {"out/LIVE.Mkv", RecordingFormat::kMatroska},
      {"frame-%d.png", RecordingFormat::kPngSequence},
      {"frame-%03d.png", RecordingFormat::kPngSequence},
      {"frame-%d", RecordingFormat::kPngSequence},
      {"100%%-%d.png", RecordingFormat::kPngSequence},
      {"live.png", std::nullopt},
      {"live.bmp", std::nullopt},
      {"live", std::nullopt},
      {"live.webp.txt", std::nullopt},
      {"frame-%d.webp", std::nullopt},
      {"frame-%d.gif", std::nullopt},
      {"frame-%d.mp4", std::nullopt},
      {"frame-%d.mkv", std::nullopt},
      {"live.mp4.part", std::nullopt},
      {"live.y4m", std::nullopt},
      {"frame-%d-%d.png", std::nullopt},
      {"frame-%s.png", std::nullopt},
      {"frame-%3d.png", std::nullopt},
      {"frame-%.png", std::nullopt},
      {"100%%.png", std::nullopt},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(RecordingFormatFor(c.path, &error), c.format) << c.path;
    if (!c.format) {
      EXPECT_NE(error.find(std::string("\"") + c.path + "\""), std::string::npos) << error;
      std::string openError;
      EXPECT_FALSE(OpenRecordingSink(c.path, 1, &openError)) << c.path;
      EXPECT_EQ(openError, error);
    }
  }
  std::string error;
  RecordingFormatFor("live.png", &error);
  EXPECT_NE(error.find("must end in .webp, .gif, .mp4 or .mkv, or hold a counter"),
            std::string::npos)
      << error;
  RecordingFormatFor("frame-%d.mkv", &error);
  EXPECT_NE(error.find("numbered PNG pictures, not one Matroska video"), std::string::npos)
      << error;
}

TEST(RecordingNames, AStreamIsAskedForByItsFormatName) {
  std::string error;
  EXPECT_TRUE(OpenRecordingStream("y4m", stdout, "standard output", 1, &error)) << error;
  EXPECT_TRUE(OpenRecordingStream("mkv", stdout, "standard output", 1, &error)) << error;
  for (const char* format : {"Y4M", "webp", ""}) {
    EXPECT_FALSE(OpenRecordingStream(format, stdout, "standard output", 1, &error)) << format;
    EXPECT_EQ(error, std::string("cannot record to standard output in the format \"") + format +
                         "\": the formats for a stream are mkv (H.264 in Matroska) and y4m "
                         "(uncompressed)");
  }
  // MP4 writes its index at its start once the video is whole: it needs a file.
  EXPECT_FALSE(OpenRecordingStream("mp4", stdout, "standard output", 1, &error));
  EXPECT_EQ(error,
            "cannot record to standard output in the format \"mp4\": an MP4 video needs its file "
            "(its index goes at its start once the video is whole); a stream takes mkv (H.264 in "
            "Matroska) or y4m (uncompressed)");
  EXPECT_FALSE(OpenRecordingStream("y4m", stdout, "standard output", 41, &error));
  EXPECT_NE(error.find("1 to 40"), std::string::npos) << error;
}

TEST(RecordingNames, TheScaleIsAWholeNumberFromOneToForty) {
  for (int scale : {0, -1, 41}) {
    std::string error;
    EXPECT_FALSE(OpenRecordingSink("a.webp", scale, &error)) << scale;
    EXPECT_NE(error.find("1 to 40"), std::string::npos) << error;
  }
  std::string error;
  EXPECT_TRUE(OpenRecordingSink("a.webp", 40, &error)) << error;
}

TEST(RecordingNames, CountersAreNumberedAsPrintfWould) {
  struct Case {
    const char* pattern;
    unsigned number;
    const char* name;
  };
  const Case cases[] = {
      {"frame-%d.png", 7, "frame-7.png"},
      {"frame-%d.png", 1234, "frame-1234.png"},
      {"frame-%03d.png", 7, "frame-007.png"},
      {"frame-%03d.png", 1234, "frame-1234.png"},
      {"%09d", 42, "000000042"},
      {"100%%-%d-%%", 5, "100%-5-%"},
      {"%01d.png", 3, "3.png"},
  };
  for (const auto& c : cases) {
    const auto name = NumberedName::Parse(c.pattern);
    ASSERT_TRUE(name) << c.pattern;
    EXPECT_EQ(name->For(c.number), c.name) << c.pattern;
  }
}

}  // namespace
}  // namespace recording_test
