/*
 * Writes pictures as BMP or PNG, to a file or to standard output, and tests beforehand whether a
 * file can be written at a path. Both writers refuse an empty picture, enlarge it with
 * ScalePicture and only then encode it. Failures come back as text: OutputFileProblem returns it,
 * the writers put it into an optional error string.
 */
#include "cli/picture_output.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "recording/png_file.h"
#include "screenshot/bmp_file.h"

namespace {

bool EndsWithIgnoringCase(const std::string& text, const std::string& ending) {
  // Without this test a text shorter than the ending would make the iterator below start before
  // the text.
  if (text.size() < ending.size()) return false;
  return std::equal(ending.begin(), ending.end(), text.end() - static_cast<long>(ending.size()),
                    [](char a, char b) {
                      // The casts matter: tolower is undefined for a negative char, which bytes
                      // above 127 can be.
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

// The picture's file bytes; empty with `error` set when they cannot be made.
std::vector<std::uint8_t> Encoded(const Picture& picture, PictureFileFormat format,
                                  std::string* error) {
  if (format == PictureFileFormat::kBmp) return EncodeBmp(picture);
  return EncodePng(picture, error);
}

}  // namespace

std::optional<PictureFileFormat> PictureFileFormatFor(const std::string& path) {
  if (EndsWithIgnoringCase(path, ".bmp")) return PictureFileFormat::kBmp;
  if (EndsWithIgnoringCase(path, ".png")) return PictureFileFormat::kPng;
  // Other endings, or none, leave the choice to the caller; "shot.PNG" still counts as PNG.
  return std::nullopt;
}

namespace {

// The permission bits do not tell all: root passes them everywhere, yet cannot make a file in
// /proc or on an immutable folder. A file made and removed again does. errno says why not.
bool CanCreateFileIn(const std::string& folder) {
  // mkstemp replaces the six X with a unique ending inside this string, so the unlink below
  // removes the very file it made.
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
  // A bare name such as "shot.png" has no parent path and means the current folder; "out/shot.png"
  // tests "out".
  const std::string folder = parent.empty() ? std::string(".") : parent.string();
  const char* reason = nullptr;
  std::error_code status;
  // The tests go from the folder's existence to a real write, so the message names the first
  // obstacle. The overloads with an error code do not throw.
  if (!std::filesystem::exists(folder, status))
    reason = std::strerror(ENOENT);
  else if (!std::filesystem::is_directory(folder, status))
    reason = std::strerror(ENOTDIR);
  else if (access(folder.c_str(), W_OK | X_OK) != 0 || !CanCreateFileIn(folder))
    reason = std::strerror(errno);
  if (reason != nullptr)
    return "cannot write into the folder \"" + folder + "\" of " + option + ": " + reason;
  // A path that does not exist yet is fine here; only an existing folder is refused.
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
  return WritePngFile(scaled, path, error);
}

bool WritePictureToStandardOutput(const Picture& picture, PictureFileFormat format, int factor,
                                  std::string* error) {
  if (picture.Empty()) {
    if (error != nullptr) *error = "There is no picture to save.";
    return false;
  }
  std::string why;
  const std::vector<std::uint8_t> bytes = Encoded(ScalePicture(picture, factor), format, &why);
  if (bytes.empty()) {
    if (error != nullptr) *error = "Cannot write the picture to standard output. " + why;
    return false;
  }
  // write may take only part of the bytes: if it takes 4096 of 10000, the next call starts at byte
  // 4096.
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    // A signal caught before anything was written is no failure; the same bytes are tried again,
    // so the picture is not cut short.
    if (n < 0 && errno == EINTR) continue;
    // A closed pipe ends here with EPIPE while SIGPIPE is ignored. A result of 0 sets no errno, so
    // EIO stands in for the reason.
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
