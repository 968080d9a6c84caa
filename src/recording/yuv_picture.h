#pragma once
// YuvPicture: a picture as video wants it, 8-bit Y'CbCr 4:2:0 of limited range ("TV" range,
// Y' 16 to 235, Cb and Cr 16 to 240) with the BT.601 matrix, which video tools take for
// pictures of this size when a stream does not say otherwise. Each value is the exact
// formula rounded to the nearest; a chroma sample is that of the average colour of its 2 x 2
// pixels, so a picture enlarged by an even number keeps every pixel's colour in its chroma.

#include <cstdint>
#include <vector>

#include "screenshot/picture.h"

struct YuvPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> y;   // width x height, row after row
  std::vector<std::uint8_t> cb;  // width/2 x height/2
  std::vector<std::uint8_t> cr;  // width/2 x height/2
};

// `picture` must have an even width and height (a picture enlarged by VideoScale has).
YuvPicture ToYuv420(const Picture& picture);

// The scale a video uses when `scale` is asked for: rounded up to an even number, which gives
// an even size and a whole phone pixel under every chroma sample.
inline int VideoScale(int scale) { return scale + scale % 2; }
