/*
 * Turns each frame into its own PNG as it arrives and remembers its time and path, so that Finish
 * can write the list of times from memory. A failed frame, and Finish itself, sets closed_, after
 * which both calls are refused.
 */
#include "recording/png_sequence_sink.h"

#include <filesystem>
#include <utility>
#include <vector>

#include "recording/part_file.h"
#include "recording/png_file.h"
#include "screenshot/scale_picture.h"

std::string TimesFileFor(const NumberedName& name) {
  return (std::filesystem::path(name.For(1)).parent_path() / "frames.txt").string();
}

std::string EarlierSequenceFile(const NumberedName& name) {
  for (const std::string& file : {name.For(1), TimesFileFor(name)}) {
    std::error_code error;
    // The link itself is looked at, so a symbolic link whose target is gone still counts as
    // existing; a path that cannot be examined counts as absent.
    if (std::filesystem::exists(std::filesystem::symlink_status(file, error))) return file;
  }
  return {};
}

PngSequenceSink::PngSequenceSink(NumberedName name, int scale)
    : name_(std::move(name)), scale_(scale) {}

SinkResult PngSequenceSink::AddFrame(const Picture& picture, std::int64_t timeMs) {
  if (closed_) return {"the recording has ended", {}};
  const std::string path = name_.For(static_cast<unsigned>(frames_ + 1));
  const Picture scaled = ScalePicture(picture, scale_);
  if (scaled.Empty()) {
    closed_ = true;
    return {"cannot record to \"" + path + "\": a frame is empty", {}};
  }
  std::string error;
  if (!WritePngFile(scaled, path, &error)) {
    closed_ = true;
    return {error, {}};
  }
  written_.emplace_back(times_.Next(timeMs), path);
  ++frames_;
  return {};
}

SinkResult PngSequenceSink::Finish(std::int64_t endMs) {
  if (closed_) return {"the recording has ended", {}};
  closed_ = true;
  if (frames_ == 0) return {"cannot record to \"" + name_.For(1) + "\": no frame was recorded", {}};
  const std::filesystem::path folder = std::filesystem::path(written_.front().second).parent_path();
  const std::string timesFile = TimesFileFor(name_);
  std::string text;
  // Names are relative to the first picture's folder even if the counter is in a folder name: for
  // "s/%d/a.png" the second line names "../2/a.png".
  for (const auto& [timeMs, path] : written_)
    text += std::to_string(timeMs) + " " +
            std::filesystem::path(path).lexically_relative(folder).string() + "\n";
  // Dereferenced without a test because frames_ is above zero here.
  text += std::to_string(*times_.End(endMs)) + " end\n";
  std::string error;
  if (!WriteWholeFile(timesFile, text.data(), text.size(), &error)) return {error, {}};
  return {};
}
