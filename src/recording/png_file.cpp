/*
 * Packs a picture into RGB bytes, lets libpng encode them in memory, and passes the finished bytes
 * on to be written whole. Because encoding ends before the file step starts, a libpng failure
 * leaves the disk untouched.
 */
#include "recording/png_file.h"

#include <png.h>

#include "recording/part_file.h"

std::vector<std::uint8_t> EncodePng(const Picture& picture, std::string* error) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(picture.Pixels().size() * 3);
  for (const Rgb& p : picture.Pixels()) rgb.insert(rgb.end(), {p.r, p.g, p.b});
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.Width());
  image.height = static_cast<png_uint_32>(picture.Height());
  image.format = PNG_FORMAT_RGB;
  // Rows follow each other without padding: a picture 101 wide takes 303 bytes a row.
  const png_int_32 stride = 3 * picture.Width();
  // The first call measures, the second writes.
  png_alloc_size_t size = 0;
  std::vector<std::uint8_t> bytes;
  bool encoded =
      png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), stride, nullptr) != 0;
  if (encoded) {
    bytes.resize(size);
    encoded =
        png_image_write_to_memory(&image, bytes.data(), &size, 0, rgb.data(), stride, nullptr) != 0;
    // The second call puts the count it wrote into size, and the vector is cut to match.
    bytes.resize(size);
  }
  if (!encoded) {
    if (error) *error = image.message;
    png_image_free(&image);
    return {};
  }
  return bytes;
}

bool WritePngFile(const Picture& picture, const std::string& path, std::string* error) {
  std::string why;
  const std::vector<std::uint8_t> bytes = EncodePng(picture, &why);
  if (bytes.empty()) {
    if (error) *error = "cannot write \"" + path + "\": " + why;
    return false;
  }
  return WriteWholeFile(path, bytes.data(), bytes.size(), error);
}
