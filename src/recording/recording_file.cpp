#include "recording/recording_file.h"

#include <algorithm>
#include <cctype>

#include "recording/gif_sink.h"
#include "recording/numbered_name.h"
#include "recording/png_sequence_sink.h"
#include "recording/video_sink.h"
#include "recording/webp_sink.h"
#include "recording/y4m_sink.h"

namespace {

bool EndsWithIgnoringCase(const std::string& text, const std::string& ending) {
  return text.size() >= ending.size() &&
         std::equal(ending.rbegin(), ending.rend(), text.rbegin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

bool SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
  return false;
}

struct Ending {
  const char* ending;
  RecordingFormat format;
  const char* what;  // for a name with a counter that ends so
};

constexpr Ending kEndings[] = {
    {".webp", RecordingFormat::kWebp, "one WebP file"},
    {".gif", RecordingFormat::kGif, "one GIF file"},
    {".mp4", RecordingFormat::kMp4, "one MP4 video"},
    {".mkv", RecordingFormat::kMatroska, "one Matroska video"},
};

bool ScaleIsGood(int scale, std::string* error) {
  if (scale >= 1 && scale <= kMostScale) return true;
  return SetError(error,
                  "the scale must be a whole number from 1 to " + std::to_string(kMostScale));
}

}  // namespace

std::string StreamFormatAdvice(const std::string& format) {
  if (format == "mp4")
    return "an MP4 video needs its file (its index goes at its start once the video is "
           "whole); a stream takes mkv (H.264 in Matroska) or y4m (uncompressed)";
  return "the formats for a stream are mkv (H.264 in Matroska) and y4m (uncompressed)";
}

std::optional<RecordingFormat> RecordingFormatFor(const std::string& path, std::string* error) {
  const bool counter = NumberedName::Parse(path).has_value();
  for (const Ending& e : kEndings) {
    if (!EndsWithIgnoringCase(path, e.ending)) continue;
    if (!counter) return e.format;
    SetError(error, "cannot record to \"" + path +
                        "\": a name with a counter makes numbered PNG pictures, not " + e.what);
    return std::nullopt;
  }
  if (counter) return RecordingFormat::kPngSequence;
  SetError(error, "cannot record to \"" + path +
                      "\": the name must end in .webp, .gif, .mp4 or .mkv, or hold a counter "
                      "such as %d or %03d for numbered PNG pictures (%% for a percent sign)");
  return std::nullopt;
}

std::unique_ptr<RecordingSink> OpenRecordingSink(const std::string& path, int scale,
                                                 std::string* error) {
  if (!ScaleIsGood(scale, error)) return nullptr;
  const std::optional<RecordingFormat> format = RecordingFormatFor(path, error);
  if (!format) return nullptr;
  switch (*format) {
    case RecordingFormat::kWebp:
      return std::make_unique<WebpSink>(path, scale);
    case RecordingFormat::kGif:
      return std::make_unique<GifSink>(path, scale);
    case RecordingFormat::kMp4:
      return std::make_unique<VideoSink>(path, VideoContainer::kMp4, scale);
    case RecordingFormat::kMatroska:
      return std::make_unique<VideoSink>(path, VideoContainer::kMatroska, scale);
    case RecordingFormat::kPngSequence:
      return std::make_unique<PngSequenceSink>(*NumberedName::Parse(path), scale);
  }
  return nullptr;
}

std::unique_ptr<RecordingSink> OpenRecordingStream(const std::string& format, std::FILE* out,
                                                   const std::string& name, int scale,
                                                   std::string* error) {
  if (!ScaleIsGood(scale, error)) return nullptr;
  if (format == "y4m") return std::make_unique<Y4mSink>(name, out, scale);
  if (format == "mkv") {
    // libavformat writes to the descriptor: nothing may wait in `out`'s buffer.
    std::fflush(out);
    return VideoSink::MatroskaStream(fileno(out), name, scale);
  }
  SetError(error, "cannot record to " + name + " in the format \"" + format +
                      "\": " + StreamFormatAdvice(format));
  return nullptr;
}
