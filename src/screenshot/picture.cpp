/*
 * Keeps the pixels in one vector of width times height entries, row by row, so a change of width
 * moves pixels and Resize builds a new vector.
 */
#include "screenshot/picture.h"

#include <utility>

void Picture::Resize(int width, int height) {
  // A negative size must become 0 before the cast to size_t would make it huge.
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  std::vector<Rgb> resized(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height && y < height_; ++y)
    for (int x = 0; x < width && x < width_; ++x)
      resized[static_cast<std::size_t>(y) * width + x] = Pixel(x, y);
  // Pixel reads with the old width_ and height_, so the members change only after the copy.
  pixels_ = std::move(resized);
  width_ = width;
  height_ = height;
}

void Picture::SetPixel(int x, int y, Rgb colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * width_ + x] = colour;
}

Rgb Picture::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return pixels_[static_cast<std::size_t>(y) * width_ + x];
}
