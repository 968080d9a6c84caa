#include "recording/yuv_picture.h"

namespace {

// BT.601 for 8-bit limited range, the coefficients times 1000 over 255:
//   Y' = 16  + ( 65.481 R + 128.553 G +  24.966 B) / 255
//   Cb = 128 + (-37.797 R -  74.203 G + 112.000 B) / 255
//   Cr = 128 + (112.000 R -  93.786 G -  18.214 B) / 255
constexpr std::int64_t kDivisor = 255000;

std::uint8_t Rounded(std::int64_t offset, std::int64_t sum, std::int64_t divisor) {
  // offset * divisor keeps the numerator positive, so integer division rounds as wanted.
  return static_cast<std::uint8_t>((offset * divisor + sum + divisor / 2) / divisor);
}

std::int64_t LumaSum(Rgb c) { return 65481 * c.r + 128553 * c.g + 24966 * c.b; }
std::int64_t BlueSum(Rgb c) { return -37797 * c.r - 74203 * c.g + 112000 * c.b; }
std::int64_t RedSum(Rgb c) { return 112000 * c.r - 93786 * c.g - 18214 * c.b; }

}  // namespace

YuvPicture ToYuv420(const Picture& picture) {
  YuvPicture yuv;
  yuv.width = picture.Width();
  yuv.height = picture.Height();
  yuv.y.reserve(picture.Pixels().size());
  for (const Rgb& c : picture.Pixels()) yuv.y.push_back(Rounded(16, LumaSum(c), kDivisor));

  const int chromaWidth = yuv.width / 2;
  const int chromaHeight = yuv.height / 2;
  yuv.cb.reserve(static_cast<std::size_t>(chromaWidth) * chromaHeight);
  yuv.cr.reserve(yuv.cb.capacity());
  for (int cy = 0; cy < chromaHeight; ++cy) {
    for (int cx = 0; cx < chromaWidth; ++cx) {
      std::int64_t blue = 0, red = 0;
      for (const int dy : {0, 1}) {
        for (const int dx : {0, 1}) {
          const Rgb c = picture.Pixel(2 * cx + dx, 2 * cy + dy);
          blue += BlueSum(c);
          red += RedSum(c);
        }
      }
      yuv.cb.push_back(Rounded(128, blue, 4 * kDivisor));
      yuv.cr.push_back(Rounded(128, red, 4 * kDivisor));
    }
  }
  return yuv;
}
