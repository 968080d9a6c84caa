#pragma once
// The decoded screen: a small 24-bit colour picture, 101 x 80 once a decoder has painted it.
// It starts empty (no bitmap yet), as the window's image does before the first capture.

#include <cstdint>
#include <vector>

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

class Picture {
 public:
  static constexpr int kScreenWidth = 101;
  static constexpr int kScreenHeight = 80;

  Picture() = default;
  Picture(int width, int height) { Resize(width, height); }

  bool Empty() const { return width_ == 0 || height_ == 0; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // New pixels are black; pixels inside both the old and the new size keep their colour.
  void Resize(int width, int height);

  // Out-of-range coordinates are ignored on write and read as black.
  void SetPixel(int x, int y, Rgb colour);
  Rgb Pixel(int x, int y) const;

  // Row after row from the top, left to right.
  const std::vector<Rgb>& Pixels() const { return pixels_; }

  friend bool operator==(const Picture&, const Picture&) = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Rgb> pixels_;
};
