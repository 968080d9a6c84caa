/*
 * Enlarges a picture by fetching, for each target pixel, the source pixel found by integer
 * division.
 */
#include "screenshot/scale_picture.h"

Picture ScalePicture(const Picture& picture, int factor) {
  if (factor < 2) return picture;
  Picture scaled(picture.Width() * factor, picture.Height() * factor);
  // With factor 3, target columns 3 to 5 read source column 1.
  for (int y = 0; y < scaled.Height(); ++y)
    for (int x = 0; x < scaled.Width(); ++x)
      scaled.SetPixel(x, y, picture.Pixel(x / factor, y / factor));
  return scaled;
}
