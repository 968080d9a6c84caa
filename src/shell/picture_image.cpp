/*
 * Copies the capture's picture into a Qt image row by row, and enlarges such an image by whole
 * pixels.
 */
#include "shell/picture_image.h"

#include "screenshot/picture.h"

QImage PictureImage(const Picture& picture) {
  if (picture.Empty()) return {};
  QImage image(picture.Width(), picture.Height(), QImage::Format_RGB32);
  const auto& pixels = picture.Pixels();
  for (int y = 0; y < picture.Height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < picture.Width(); ++x) {
      // The source is one run of rows: with a width of 100, x 5 in row 2 is pixel 2 * 100 + 5 =
      // 205.
      const Rgb& p = pixels[static_cast<std::size_t>(y) * picture.Width() + x];
      line[x] = qRgb(p.r, p.g, p.b);
    }
  }
  return image;
}

QImage EnlargedImage(const QImage& image, int factor) {
  if (factor < 2 || image.isNull()) return image;
  // Qt's fast transformation is nearest neighbour: whole-pixel squares, edges kept crisp.
  return image.scaled(image.width() * factor, image.height() * factor, Qt::IgnoreAspectRatio,
                      Qt::FastTransformation);
}
