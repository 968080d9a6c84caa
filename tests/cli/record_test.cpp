// tarnvik-cli record against the animated virtual phone: every frame of each format read back
// with the libraries' own decoders and compared with the frame the phone served; a recording
// ended by a signal is a whole file, with the phone back in AT mode.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "cli_phone.h"
#include "cli_process.h"
#include "decoded_animation.h"
#include "decoded_video.h"
#include "picture_files.h"
#include "recording/numbered_name.h"
#include "scratch_folder.h"
#include "screenshot/scale_picture.h"

namespace cli_testing {
namespace {

std::vector<std::uint8_t> DumpedFrame(const std::string& prefix, unsigned number) {
  std::ifstream in(phone::FrameDumpPath(prefix, number), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Waits until the phone has begun `frames` frames; false after the guard time.
bool WaitForFrames(const phone::VirtualPhone& phone, unsigned frames) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (phone.FramesServed() < frames) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// The frames the phone served that a recording which stopped after its last frame can hold: the
// live view has asked for the first block of one more, to check the last frame's end.
unsigned FramesDownloaded(const phone::VirtualPhone& phone) { return phone.FramesServed() - 1; }

// A 256-colour phone whose display moves at every frame, each frame it serves dumped under
// `prefix`: what a recording is compared with.
auto StartAnimatedPhone(const std::string& prefix) {
  phone::PhoneOptions options;
  options.depth = phone::ColorDepth::k256;
  options.animate = true;
  options.dumpFramesPrefix = prefix;
  return StartPhone(options);
}

// The frames of a recording as a viewer shows them.
recording_test::DecodedAnimation ReadBack(const std::string& file, int frames) {
  if (file.ends_with(".webp")) return recording_test::DecodeWebp(file);
  if (file.ends_with(".gif")) return recording_test::DecodeGif(file);
  recording_test::DecodedAnimation pictures;
  const auto name = NumberedName::Parse(file);
  for (int n = 1; n <= frames && pictures.error.empty(); ++n)
    pictures.frames.push_back(recording_test::DecodePng(name->For(n), &pictures.error));
  std::string error;
  recording_test::DecodePng(name->For(frames + 1), &error);
  if (error.empty()) pictures.error = "a picture past the last frame";
  return pictures;
}

struct FormatCase {
  const char* name;
  const char* file;
  int scale;
};

class RecordedFrames : public ::testing::TestWithParam<FormatCase> {};

TEST_P(RecordedFrames, AreTheFramesThePhoneServed) {
  const FormatCase& c = GetParam();
  testing_support::ScratchFolder dumps;
  const std::string prefix = dumps / "frame-";
  const auto phone = StartAnimatedPhone(prefix);
  ASSERT_TRUE(phone);

  constexpr int kFrames = 4;
  CliProcess cli;
  const std::string file = cli.PathFor(c.file);
  ASSERT_EQ(
      cli.Run({"record", "--port", phone->DevicePath(), "--colors", "256", "--frames",
               std::to_string(kFrames), "--scale", std::to_string(c.scale), "--output", file}),
      0)
      << cli.Errors();

  EXPECT_EQ(FramesDownloaded(*phone), static_cast<unsigned>(kFrames));
  const recording_test::DecodedAnimation recorded = ReadBack(file, kFrames);
  ASSERT_EQ(recorded.error, "");
  ASSERT_EQ(recorded.frames.size(), static_cast<std::size_t>(kFrames));
  for (int n = 1; n <= kFrames; ++n)
    EXPECT_TRUE(IsScaledPicture(DecodedDump(DumpedFrame(prefix, n), false), recorded.frames[n - 1],
                                c.scale))
        << "frame " << n;
  for (const int duration : recorded.durationsMs) EXPECT_GT(duration, 0);
  EXPECT_EQ(phone->Mode(), phone::PhoneMode::kAt);
  EXPECT_EQ(cli.LastErrorLine().rfind("Recording saved: " + file + " (4 frames in ", 0), 0u)
      << cli.Errors();
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, RecordedFrames,
                         ::testing::Values(FormatCase{"webp", "live.webp", 1},
                                           FormatCase{"gif", "live.gif", 2},
                                           FormatCase{"png", "live-%03d.png", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The frames the phone served, enlarged as the recording enlarges them.
std::vector<Picture> ServedFrames(const std::string& prefix, unsigned count, int scale) {
  std::vector<Picture> served;
  for (unsigned n = 1; n <= count; ++n)
    served.push_back(ScalePicture(DecodedDump(DumpedFrame(prefix, n), false), scale));
  return served;
}

// The mean difference of a channel; 255 for pictures of different sizes.
double MeanDifference(const Picture& a, const Picture& b) {
  if (a.Pixels().size() != b.Pixels().size()) return 255;
  double difference = 0;
  for (std::size_t i = 0; i < a.Pixels().size(); ++i)
    difference += std::abs(a.Pixels()[i].r - b.Pixels()[i].r) +
                  std::abs(a.Pixels()[i].g - b.Pixels()[i].g) +
                  std::abs(a.Pixels()[i].b - b.Pixels()[i].b);
  return difference / (3.0 * a.Pixels().size());
}

// A video: the frames the phone served, enlarged to an even size, near in colour, at the
// times they came; nothing of the video library's own notes on standard error.
TEST(RecordVideo, HoldsTheFramesThePhoneServedAtTheirTimes) {
  testing_support::ScratchFolder dumps;
  const std::string prefix = dumps / "frame-";
  const auto phone = StartAnimatedPhone(prefix);
  ASSERT_TRUE(phone);

  constexpr int kFrames = 3;
  CliProcess cli;
  const std::string file = cli.PathFor("live.mp4");
  ASSERT_EQ(cli.Run({"record", "--port", phone->DevicePath(), "--colors", "256", "--frames",
                     std::to_string(kFrames), "--output", file}),
            0)
      << cli.Errors();
  EXPECT_EQ(cli.Errors().find("libx264"), std::string::npos) << cli.Errors();
  EXPECT_EQ(cli.LastErrorLine().rfind("Recording saved: " + file + " (3 frames in ", 0), 0u)
      << cli.Errors();

  const recording_test::DecodedVideo video = recording_test::DecodeVideo(file);
  ASSERT_EQ(video.error, "");
  EXPECT_EQ(video.width, 202);
  EXPECT_EQ(video.height, 160);
  ASSERT_EQ(video.frames.size(), static_cast<std::size_t>(kFrames));
  EXPECT_EQ(video.frames[0].timeMs, 0);
  // A frame that did not arrive whole (a late reply on a busy machine) was served but not
  // recorded: each video frame is the nearest of the served ones after the frame before it.
  const std::vector<Picture> served = ServedFrames(prefix, FramesDownloaded(*phone), 2);
  std::size_t next = 0;
  for (int n = 1; n <= kFrames; ++n) {
    if (n > 1) {
      EXPECT_GT(video.frames[n - 1].timeMs, video.frames[n - 2].timeMs);
    }
    const Picture& shown = video.frames[n - 1].rgb;
    double nearest = 255;
    std::size_t nearestIndex = next;
    for (std::size_t j = next; j < served.size(); ++j) {
      const double difference = MeanDifference(shown, served[j]);
      if (difference < nearest) {
        nearest = difference;
        nearestIndex = j;
      }
    }
    // H.264 is lossy and its rate control weighs each frame by its time, so the error moves
    // with the phone's pace (0.5 to 1.7 seen); a wrong colour conversion is tens off.
    EXPECT_LT(nearest, 2.5) << "frame " << n;
    next = nearestIndex + 1;
  }
  EXPECT_EQ(next, served.size()) << "the video ends with the last frame served";
  EXPECT_GT(video.durationMs, video.frames.back().timeMs);
}

// The greatest difference of any channel of any pixel; 255 for pictures of different sizes.
int MostDifference(const Picture& a, const Picture& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return 255;
  int most = 0;
  for (std::size_t i = 0; i < a.Pixels().size(); ++i) {
    const Rgb p = a.Pixels()[i], q = b.Pixels()[i];
    most = std::max({most, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
  }
  return most;
}

// A y4m stream on standard output: each of its frames is one the phone served, in order,
// from the first to the last, in the stream's exact colours.
TEST(RecordVideo, StreamsY4mToStandardOutput) {
  testing_support::ScratchFolder dumps;
  const std::string prefix = dumps / "frame-";
  const auto phone = StartAnimatedPhone(prefix);
  ASSERT_TRUE(phone);

  constexpr int kFrames = 3;
  CliProcess cli;
  ASSERT_EQ(cli.Run({"record", "--port", phone->DevicePath(), "--colors", "256", "--frames",
                     std::to_string(kFrames), "--output", "-", "--format", "y4m"}),
            0)
      << cli.Errors();
  EXPECT_EQ(cli.LastErrorLine().rfind("Recording saved: standard output (3 frames in ", 0), 0u)
      << cli.Errors();
  const std::string stream = cli.Output();
  EXPECT_EQ(stream.rfind("YUV4MPEG2 W202 H160 F25:1 ", 0), 0u) << stream.substr(0, 60);
  const std::string file = cli.PathFor("stream.y4m");
  std::ofstream(file, std::ios::binary) << stream;

  const recording_test::DecodedVideo video = recording_test::DecodeVideo(file);
  ASSERT_EQ(video.error, "");
  ASSERT_FALSE(video.frames.empty());
  // Every frame served, a frame that did not arrive whole (and so is not in the stream) too.
  const std::vector<Picture> served = ServedFrames(prefix, FramesDownloaded(*phone), 2);
  std::size_t shown = 0;  // the served frame the stream shows
  for (std::size_t i = 0; i < video.frames.size(); ++i) {
    while (shown + 1 < served.size() && MostDifference(video.frames[i].rgb, served[shown]) > 2)
      ++shown;
    EXPECT_LE(MostDifference(video.frames[i].rgb, served[shown]), 2) << "stream frame " << i;
    if (i == 0) {
      EXPECT_EQ(shown, 0u);
    }
  }
  EXPECT_EQ(shown, served.size() - 1) << "the stream ends with the last frame";
}

// A signal in the middle of a long recording: the frames so far in a file that decodes, the
// phone back in AT mode and the port free for the next command.
TEST(RecordInterrupted, LeavesAWholeFileAndThePhoneInAtMode) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    phone::PhoneOptions options;
    options.depth = phone::ColorDepth::kBlackWhite;
    options.animate = true;
    options.pace = true;
    const auto phone = StartPhone(options);
    ASSERT_TRUE(phone);

    CliProcess cli;
    const std::string file = cli.PathFor("live.webp");
    cli.Start({"record", "--port", phone->DevicePath(), "--duration", "600", "--output", file});
    ASSERT_TRUE(WaitForFrames(*phone, 4));  // three frames read, the fourth under way
    cli.Signal(signal);
    EXPECT_EQ(cli.Wait(), 128 + signal) << cli.Errors();

    const recording_test::DecodedAnimation recorded = recording_test::DecodeWebp(file);
    EXPECT_EQ(recorded.error, "");
    // The fourth frame was under way; a busy machine may let it end before the signal is seen.
    EXPECT_GE(recorded.frames.size(), 3u);
    const std::string by = signal == SIGINT ? "" : std::string(" by SIG") + sigabbrev_np(signal);
    EXPECT_EQ(cli.LastErrorLine(), "tarnvik-cli: interrupted" + by + "; " +
                                       std::to_string(recorded.frames.size()) +
                                       " frame(s) recorded");
    EXPECT_EQ(phone->Mode(), phone::PhoneMode::kAt);
    CliProcess info;
    EXPECT_EQ(info.Run({"info", "--port", phone->DevicePath()}), 0) << info.Errors();
  }
}

// A recording the phone cuts short (silent, or the cable pulled) keeps its frames in a file that
// plays, and says so in one last line with the session's reason: status 1, not "saved".
TEST(RecordCutShort, KeepsTheFramesAndSaysWhyItStopped) {
  struct Case {
    const char* name;
    const char* file;
    void (*fault)(phone::PhoneFaults&);
    const char* reason;  // as the capture session words it (a regular expression)
  };
  const Case cases[] = {
      {"silent", "live.webp", [](phone::PhoneFaults& f) { f.silenceAfterReads = 150; },
       "the phone stopped answering"},
      // The port's first failure: a read or a write, as the hang-up met the one or the other.
      {"cable pulled", "live.gif", [](phone::PhoneFaults& f) { f.hangUpAfterReads = 150; },
       "(can't read from|Error sending commands to) COM Port"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    phone::PhoneOptions options;
    options.depth = phone::ColorDepth::kBlackWhite;
    options.animate = true;
    c.fault(options.faults);
    const auto phone = StartPhone(options);
    ASSERT_TRUE(phone);

    CliProcess cli;
    const std::string file = cli.PathFor(c.file);
    EXPECT_EQ(cli.Run({"record", "--port", phone->DevicePath(), "--colors", "bw", "--duration",
                       "600", "--output", file}),
              1)
        << cli.Errors();
    const std::regex last(
        "tarnvik-cli: recording stopped after (\\d+) frames? \\(\\d+\\.\\d\\d s\\): " +
        std::string(c.reason) + "; " + file + " holds (those frames|that frame)");
    std::smatch match;
    const std::string line = cli.LastErrorLine();
    ASSERT_TRUE(std::regex_match(line, match, last)) << cli.Errors();
    EXPECT_EQ(cli.Errors().find("Recording saved"), std::string::npos) << cli.Errors();
    EXPECT_EQ(cli.Errors().find("failed"), std::string::npos) << cli.Errors();

    const recording_test::DecodedAnimation recorded = ReadBack(file, 0);
    EXPECT_EQ(recorded.error, "");
    EXPECT_EQ(recorded.frames.size(), std::stoul(match[1].str()));
    EXPECT_GT(recorded.frames.size(), 1u);
  }
}

// Reads up to `count` bytes of `fd`; fewer at its end.
std::size_t ReadUpTo(int fd, std::size_t count) {
  std::vector<char> buffer(count);
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = read(fd, buffer.data() + got, count - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  return got;
}

// Every stream format into a pipe, read as `ffmpeg -i -` or `ffprobe -` read one: without
// seeking, to its end.
TEST(RecordToAPipe, EachStreamDecodesFromThePipe) {
  struct Case {
    const char* format;
    const char* demuxer;  // as FFmpeg names it
    const char* codec;
  };
  for (const Case& c :
       {Case{"y4m", "yuv4mpegpipe", "rawvideo"}, Case{"mkv", "matroska,webm", "h264"}}) {
    SCOPED_TRACE(c.format);
    const auto phone = StartAnimatedPhone("");
    ASSERT_TRUE(phone);
    CliProcess cli;
    const int pipe = cli.OutputPipe();
    ASSERT_GE(pipe, 0);
    cli.Start({"record", "--port", phone->DevicePath(), "--colors", "256", "--frames", "3",
               "--output", "-", "--format", c.format});
    const recording_test::DecodedVideo video =
        recording_test::DecodeVideo("pipe:" + std::to_string(pipe));
    close(pipe);
    EXPECT_EQ(cli.Wait(), 0) << cli.Errors();
    EXPECT_EQ(video.error, "");
    EXPECT_EQ(video.format, c.demuxer);
    EXPECT_EQ(video.codec, c.codec);
    EXPECT_EQ(video.width, 202);
    EXPECT_EQ(video.height, 160);
    // y4m repeats a frame for as long as it was shown; Matroska has each once.
    if (std::string(c.format) == "mkv") {
      EXPECT_EQ(video.frames.size(), 3u);
    } else {
      EXPECT_FALSE(video.frames.empty());
    }
    EXPECT_EQ(phone->Mode(), phone::PhoneMode::kAt);
  }
}

// MP4 needs its file: refused for a pipe with the formats that stream, before the phone is
// touched.
TEST(RecordToAPipe, Mp4IsRefusedNamingTheStreamFormats) {
  const auto phone = StartPhone();
  ASSERT_TRUE(phone);
  CliProcess cli;
  EXPECT_EQ(cli.Run({"record", "--port", phone->DevicePath(), "--frames", "3", "--output", "-",
                     "--format", "mp4"}),
            2);
  EXPECT_NE(cli.Errors().find("a stream takes mkv (H.264 in Matroska) or y4m (uncompressed)"),
            std::string::npos)
      << cli.Errors();
  EXPECT_TRUE(phone->TraceLines().empty());
}

// A reader that has what it wants and closes the pipe (`| head -c 20000`, a prober): the
// recording ends as a stop does, the phone back in AT mode, and nothing failed.
TEST(RecordToAPipe, AReaderThatClosesEarlyEndsItQuietly) {
  for (const char* format : {"y4m", "mkv"}) {
    SCOPED_TRACE(format);
    phone::PhoneOptions options;
    options.depth = phone::ColorDepth::kBlackWhite;
    options.animate = true;
    const auto phone = StartPhone(options);
    ASSERT_TRUE(phone);
    CliProcess cli;
    const int pipe = cli.OutputPipe();
    ASSERT_GE(pipe, 0);
    cli.Start({"record", "--port", phone->DevicePath(), "--colors", "bw", "--duration", "600",
               "--output", "-", "--format", format});
    // Less than a y4m frame of 202 x 160; Matroska's header and first frames.
    EXPECT_EQ(ReadUpTo(pipe, 2000), 2000u);
    close(pipe);

    EXPECT_EQ(cli.Wait(), 0) << cli.Errors();
    EXPECT_EQ(cli.Errors().find("failed"), std::string::npos) << cli.Errors();
    EXPECT_EQ(
        cli.LastErrorLine().rfind("Recording ended: the reader of standard output closed it (", 0),
        0u)
        << cli.Errors();
    EXPECT_EQ(phone->Mode(), phone::PhoneMode::kAt);
    CliProcess info;
    EXPECT_EQ(info.Run({"info", "--port", phone->DevicePath()}), 0) << info.Errors();
  }
}

// Numbered pictures into a folder that holds an earlier recording's: refused before the phone
// is touched, naming the file, unless --force; frames.txt is shared by every series there.
TEST(RecordNumberedPictures, WritesOverAnEarlierRecordingOnlyWithForce) {
  phone::PhoneOptions options;
  options.depth = phone::ColorDepth::kBlackWhite;
  options.animate = true;
  const auto phone = StartPhone(options);
  ASSERT_TRUE(phone);
  CliProcess first;
  const std::string folder = first.PathFor("");
  ASSERT_EQ(first.Run({"record", "--port", phone->DevicePath(), "--frames", "2", "--output",
                       folder + "a-%d.png"}),
            0)
      << first.Errors();
  const auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string times = read(folder + "frames.txt");
  ASSERT_NE(times.find(" a-2.png\n"), std::string::npos) << times;

  struct Case {
    const char* pattern;
    const char* inTheWay;  // the file named; null: --force, which writes over it
  };
  for (const Case& c :
       {Case{"b-%d.png", "frames.txt"}, Case{"a-%d.png", "a-1.png"}, Case{"b-%d.png", nullptr}}) {
    SCOPED_TRACE(c.pattern);
    const std::size_t heard = phone->TraceLines().size();
    std::vector<std::string> arguments{"record", "--port",   phone->DevicePath(), "--frames",
                                       "3",      "--output", folder + c.pattern};
    if (!c.inTheWay) arguments.push_back("--force");
    CliProcess cli;
    const int status = cli.Run(arguments);
    if (c.inTheWay) {
      EXPECT_EQ(status, 2);
      EXPECT_NE(cli.Errors().find("tarnvik-cli: \"" + folder + c.inTheWay + "\" exists"),
                std::string::npos)
          << cli.Errors();
      EXPECT_NE(cli.Errors().find("--force"), std::string::npos) << cli.Errors();
      EXPECT_EQ(phone->TraceLines().size(), heard) << "the phone was touched";
      EXPECT_EQ(read(folder + "frames.txt"), times);
    } else {
      EXPECT_EQ(status, 0) << cli.Errors();
      EXPECT_NE(read(folder + "frames.txt").find(" b-3.png\n"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace cli_testing
