#include "recording/png_sequence_sink.h"

#include <png.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "recording/part_file.h"
#include "screenshot/scale_picture.h"

bool WritePngFile(const Picture& picture, const std::string& path, std::string* error) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(picture.Pixels().size() * 3);
  for (const Rgb& p : picture.Pixels()) rgb.insert(rgb.end(), {p.r, p.g, p.b});
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.Width());
  image.height = static_cast<png_uint_32>(picture.Height());
  image.format = PNG_FORMAT_RGB;
  const bool written = png_image_write_to_file(&image, PartFileName(path).c_str(), 0, rgb.data(),
                                               3 * picture.Width(), nullptr) != 0;
  if (!written) {
    if (error) *error = "cannot write \"" + path + "\": " + image.message;
    png_image_free(&image);
    DiscardPartFile(path);
    return false;
  }
  return CommitPartFile(path, error);
}

std::string TimesFileFor(const NumberedName& name) {
  return (std::filesystem::path(name.For(1)).parent_path() / "frames.txt").string();
}

std::string EarlierSequenceFile(const NumberedName& name) {
  for (const std::string& file : {name.For(1), TimesFileFor(name)}) {
    std::error_code error;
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
  for (const auto& [timeMs, path] : written_)
    text += std::to_string(timeMs) + " " +
            std::filesystem::path(path).lexically_relative(folder).string() + "\n";
  text += std::to_string(*times_.End(endMs)) + " end\n";
  std::string error;
  if (!WriteWholeFile(timesFile, text.data(), text.size(), &error)) return {error, {}};
  return {};
}
