// Which sink a file name asks for, the names it refuses, and the numbers in numbered names.

#include <gtest/gtest.h>

#include "recording/numbered_name.h"
#include "recording/recording_file.h"

namespace recording_test {
namespace {

TEST(RecordingNames, TheEndingOrACounterPicksTheSink) {
  struct Case {
    const char* path;
    const char* format;  // the format's name; null: refused
  };
  // Endings match in any case, and only the last one counts, so live.webp.txt is refused. A
  // counter means PNG, with or without the .png ending, but not together with another format's
  // ending. "%%" is no counter, a second counter is refused, and so is a width without its leading
  // zero (%3d).
  const Case cases[] = {
      {"live.webp", "webp"},        {"LIVE.WebP", "webp"},      {"live.gif", "gif"},
      {"out/Live.GIF", "gif"},      {"50%.gif", "gif"},  // no counter: the name as it is
      {"live.mp4", "mp4"},          {"Live.MP4", "mp4"},        {"live.mkv", "mkv"},
      {"out/LIVE.Mkv", "mkv"},      {"frame-%d.png", "png"},    {"frame-%03d.png", "png"},
      {"frame-%d", "png"},          {"100%%-%d.png", "png"},    {"live.png", nullptr},
      {"live.bmp", nullptr},        {"live", nullptr},          {"live.webp.txt", nullptr},
      {"frame-%d.webp", nullptr},   {"frame-%d.gif", nullptr},  {"frame-%d.mp4", nullptr},
      {"frame-%d.mkv", nullptr},    {"live.mp4.part", nullptr}, {"live.y4m", nullptr},
      {"frame-%d-%d.png", nullptr}, {"frame-%s.png", nullptr},  {"frame-%3d.png", nullptr},
      {"frame-%.png", nullptr},     {"100%%.png", nullptr},
  };
  for (const auto& c : cases) {
    std::string error;
    const RecordingFormatRow* format = RecordingFormatFor(c.path, &error);
    // EXPECT_STREQ takes two null pointers as equal, so the refused names go through the same
    // check as the accepted ones.
    EXPECT_STREQ(format ? format->name : nullptr, c.format) << c.path;
    if (!c.format) {
      EXPECT_NE(error.find(std::string("\"") + c.path + "\""), std::string::npos) << error;
      std::string openError;
      // The scale of 1 is valid, so only the name can be the reason here, and opening must give
      // the same text as the lookup did.
      EXPECT_FALSE(OpenRecordingSink(c.path, 1, &openError)) << c.path;
      EXPECT_EQ(openError, error);
    }
  }
  std::string error;
  // The result is not used, as the table above already has this name as refused. What matters here
  // is that each kind of refusal gives its own reason.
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
  // Unlike a file's ending, a stream's format name must match in case, so "Y4M" is refused. "webp"
  // is a format for files only.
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
  // y4m was accepted above with scale 1, so the refusal here comes from the scale: 41 is the first
  // number past the limit.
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
  // The upper limit itself is allowed. The sink is destroyed at the end of this statement, without
  // a frame or a Finish().
  EXPECT_TRUE(OpenRecordingSink("a.webp", 40, &error)) << error;
}

TEST(RecordingNames, CountersAreNumberedAsPrintfWould) {
  struct Case {
    const char* pattern;
    unsigned number;
    const char* name;
  };
  // The width is a minimum: %03d pads 7 to 007 but leaves 1234 whole. Each "%%" becomes a single
  // percent sign, before and after the counter alike.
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
    // ASSERT rather than EXPECT, because the next line dereferences the result. A pattern that
    // does not parse ends the test there, and the cases after it are not run.
    ASSERT_TRUE(name) << c.pattern;
    EXPECT_EQ(name->For(c.number), c.name) << c.pattern;
  }
}

}  // namespace
}  // namespace recording_test
