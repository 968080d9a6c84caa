#include "recording/recording_file.h"

#include <algorithm>
#include <cctype>

#include "recording/gif_sink.h"
#include "recording/numbered_name.h"
#include "recording/png_sequence_sink.h"
#include "recording/webp_sink.h"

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

}  // namespace

std::optional<RecordingFormat> RecordingFormatFor(const std::string& path, std::string* error) {
  const bool webp = EndsWithIgnoringCase(path, ".webp");
  const bool gif = EndsWithIgnoringCase(path, ".gif");
  const bool counter = NumberedName::Parse(path).has_value();
  if (counter && !webp && !gif) return RecordingFormat::kPngSequence;
  if (webp && !counter) return RecordingFormat::kWebp;
  if (gif && !counter) return RecordingFormat::kGif;
  if (counter)
    SetError(error, "cannot record to \"" + path +
                        "\": a name with a counter makes numbered PNG pictures, not one " +
                        (webp ? "WebP" : "GIF") + " file");
  else
    SetError(error, "cannot record to \"" + path +
                        "\": the name must end in .webp or .gif, or hold a counter such as %d "
                        "or %03d for numbered PNG pictures (%% for a percent sign)");
  return std::nullopt;
}

std::unique_ptr<RecordingSink> OpenRecordingSink(const std::string& path, int scale,
                                                 std::string* error) {
  if (scale < 1 || scale > kMostScale) {
    SetError(error, "the scale must be a whole number from 1 to " + std::to_string(kMostScale));
    return nullptr;
  }
  const std::optional<RecordingFormat> format = RecordingFormatFor(path, error);
  if (!format) return nullptr;
  switch (*format) {
    case RecordingFormat::kWebp:
      return std::make_unique<WebpSink>(path, scale);
    case RecordingFormat::kGif:
      return std::make_unique<GifSink>(path, scale);
    case RecordingFormat::kPngSequence:
      return std::make_unique<PngSequenceSink>(*NumberedName::Parse(path), scale);
  }
  return nullptr;
}
