#include "cli/picture_output.h"

#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QSaveFile>
#include <QString>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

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

QImage ImageOf(const Picture& picture) {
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
  return image;
}

bool WritePng(const Picture& picture, const std::string& path, std::string* error) {
  // QSaveFile writes beside the target and renames on commit, so a failure leaves nothing.
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly)) {
    if (error != nullptr)
      *error = "Cannot create file \"" + path + "\". " + file.errorString().toStdString();
    return false;
  }
  if (!ImageOf(picture).save(&file, "PNG") || !file.commit()) {
    if (error != nullptr)
      *error = "Cannot write file \"" + path + "\". " + file.errorString().toStdString();
    file.cancelWriting();
    return false;
  }
  return true;
}

std::string Encoded(const Picture& picture, PictureFileFormat format) {
  if (format == PictureFileFormat::kBmp) {
    const std::vector<std::uint8_t> bytes = EncodeBmp(picture);
    return std::string(bytes.begin(), bytes.end());
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  ImageOf(picture).save(&buffer, "PNG");
  return bytes.toStdString();
}

}  // namespace

std::optional<PictureFileFormat> PictureFileFormatFor(const std::string& path) {
  if (EndsWithIgnoringCase(path, ".bmp")) return PictureFileFormat::kBmp;
  if (EndsWithIgnoringCase(path, ".png")) return PictureFileFormat::kPng;
  return std::nullopt;
}

namespace {

// The permission bits do not tell all: root passes them everywhere, yet cannot make a file in
// /proc or on an immutable folder. A file made and removed again does. errno says why not.
bool CanCreateFileIn(const std::string& folder) {
  std::string name = folder + "/.tarnvik-write-check-XXXXXX";
  const int fd = mkstemp(name.data());
  if (fd < 0) return false;
  close(fd);
  unlink(name.c_str());
  return true;
}

}  // namespace

std::string OutputFileProblem(const std::string& path, const std::string& option) {
  // Made in one go: GCC 12 at -O3 warns (-Wrestrict) about assigning a literal afterwards.
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  const std::string folder = parent.empty() ? std::string(".") : parent.string();
  const char* reason = nullptr;
  std::error_code status;
  if (!std::filesystem::exists(folder, status))
    reason = std::strerror(ENOENT);
  else if (!std::filesystem::is_directory(folder, status))
    reason = std::strerror(ENOTDIR);
  else if (access(folder.c_str(), W_OK | X_OK) != 0 || !CanCreateFileIn(folder))
    reason = std::strerror(errno);
  if (reason != nullptr)
    return "cannot write into the folder \"" + folder + "\" of " + option + ": " + reason;
  if (std::filesystem::is_directory(path, status))
    return option + " \"" + path + "\" is a folder; name a file in it";
  return {};
}

bool WritePictureFile(const Picture& picture, const std::string& path, PictureFileFormat format,
                      int factor, std::string* error) {
  if (picture.Empty()) {
    if (error != nullptr) *error = "There is no picture to save.";
    return false;
  }
  const Picture scaled = ScalePicture(picture, factor);
  if (format == PictureFileFormat::kBmp) return WriteBmpFile(scaled, path, error);
  return WritePng(scaled, path, error);
}

bool WritePictureToStandardOutput(const Picture& picture, PictureFileFormat format, int factor,
                                  std::string* error) {
  if (picture.Empty()) {
    if (error != nullptr) *error = "There is no picture to save.";
    return false;
  }
  const std::string bytes = Encoded(ScalePicture(picture, factor), format);
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (error != nullptr)
        *error = std::string("Cannot write the picture to standard output. ") +
                 std::strerror(n < 0 ? errno : EIO);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}
