#include "cli/picture_output.h"

#include <QImage>
#include <QSaveFile>
#include <QString>
#include <algorithm>
#include <cctype>

#include "screenshot/bmp_file.h"

namespace {

bool EndsWithIgnoringCase(const std::string& text, const std::string& ending) {
  if (text.size() < ending.size()) return false;
  return std::equal(ending.begin(), ending.end(), text.end() - static_cast<long>(ending.size()),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

bool WritePng(const Picture& picture, const std::string& path, std::string* error) {
  QImage image(picture.Width(), picture.Height(), QImage::Format_RGB888);
  for (int y = 0; y < picture.Height(); ++y) {
    uchar* line = image.scanLine(y);
    for (int x = 0; x < picture.Width(); ++x) {
      const Rgb colour = picture.Pixel(x, y);
      line[3 * x] = colour.r;
      line[3 * x + 1] = colour.g;
      line[3 * x + 2] = colour.b;
    }
  }
  // QSaveFile writes beside the target and renames on commit, so a failure leaves nothing.
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) {
    if (error != nullptr)
      *error = "Cannot create file \"" + path + "\". " + file.errorString().toStdString();
    return false;
  }
  if (!image.save(&file, "PNG") || !file.commit()) {
    if (error != nullptr)
      *error = "Cannot write file \"" + path + "\". " + file.errorString().toStdString();
    file.cancelWriting();
    return false;
  }
  return true;
}

}  // namespace

std::optional<PictureFileFormat> PictureFileFormatFor(const std::string& path) {
  if (EndsWithIgnoringCase(path, ".bmp")) return PictureFileFormat::kBmp;
  if (EndsWithIgnoringCase(path, ".png")) return PictureFileFormat::kPng;
  return std::nullopt;
}

std::string NumberedFileName(const std::string& pattern, int number) {
  const std::string digits = std::to_string(number);
  std::string name;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern.compare(i, 2, "%d") == 0) {
      name += digits;
      ++i;
    } else {
      name += pattern[i];
    }
  }
  return name;
}

bool WritePictureFile(const Picture& picture, const std::string& path, int factor,
                      std::string* error) {
  const std::optional<PictureFileFormat> format = PictureFileFormatFor(path);
  if (!format) {
    if (error != nullptr) *error = "\"" + path + "\": the name ends in neither .bmp nor .png";
    return false;
  }
  if (picture.Empty()) {
    if (error != nullptr) *error = "There is no picture to save.";
    return false;
  }
  const Picture scaled = ScalePicture(picture, factor);
  if (*format == PictureFileFormat::kBmp) return WriteBmpFile(scaled, path, error);
  return WritePng(scaled, path, error);
}
