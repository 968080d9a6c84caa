/*
 * Gives the command line tests pictures they can compare pixel by pixel. A file written by the
 * program and a raw display dump both end up as a Picture, the first through the BMP reader or Qt,
 * the second through the program's own dump painter. A comparison for enlarged pictures then
 * reports the first pixel that differs.
 */
#include "picture_files.h"

#include <QImage>
#include <QString>
#include <string_view>

#include "bfb/hex_frame.h"
#include "picture_checks.h"
#include "screenshot/bmp_file.h"
#include "screenshot/pixel_format.h"

namespace cli_testing {

std::optional<Picture> LoadPictureFile(const std::string& path) {
  // Needs at least one character before the ending: "a.bmp" counts as a BMP file in either letter
  // case, while a path of just ".bmp" gets an empty ending and is loaded as PNG.
  const std::string ending = path.size() > 4 ? path.substr(path.size() - 4) : "";
  if (QString::fromStdString(ending).toLower() == QLatin1String(".bmp")) return ReadBmpFile(path);
  QImage image;
  if (!image.load(QString::fromStdString(path), "PNG")) return std::nullopt;
  // Brings every PNG to 8 bits a channel without alpha, so palette and true colour files with the
  // same colours compare equal.
  image = image.convertToFormat(QImage::Format_RGB888);
  Picture picture(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb colour = image.pixel(x, y);
      picture.SetPixel(
          x, y,
          Rgb{static_cast<std::uint8_t>(qRed(colour)), static_cast<std::uint8_t>(qGreen(colour)),
              static_cast<std::uint8_t>(qBlue(colour))});
    }
  return picture;
}

Picture DecodedDump(const std::vector<std::uint8_t>& dump, bool useClearDisplay) {
  Picture picture;
  // The size of the dump alone decides its depth. A size that fits none leaves the picture as
  // constructed.
  if (const ColorDepth* depth = DepthOfDumpSize(dump.size())) {
    // The painter takes hex text, so the raw bytes are written out as hex first.
    const std::string text =
        BytesToHex(std::string_view(reinterpret_cast<const char*>(dump.data()), dump.size()));
    PaintDumpText(depth->format, text, picture, useClearDisplay);
  }
  return picture;
}

::testing::AssertionResult IsScaledPicture(const Picture& expected, const Picture& actual,
                                           int scale) {
  // The sizes are checked first, which keeps the lookups below inside the expected picture.
  if (actual.Width() != expected.Width() * scale || actual.Height() != expected.Height() * scale)
    return ::testing::AssertionFailure()
           << "size " << actual.Width() << " x " << actual.Height() << ", expected "
           << expected.Width() * scale << " x " << expected.Height() * scale;
  for (int y = 0; y < actual.Height(); ++y)
    for (int x = 0; x < actual.Width(); ++x) {
      // Whole division maps each block of scale by scale pixels to one expected pixel: at scale 3,
      // columns 0 to 2 read column 0 and column 3 reads column 1. The scale must not be 0.
      const Rgb want = expected.Pixel(x / scale, y / scale);
      const Rgb got = actual.Pixel(x, y);
      if (got != want)
        return ::testing::AssertionFailure()
               << "pixel " << x << ", " << y << " is " << int(got.r) << "," << int(got.g) << ","
               << int(got.b) << ", expected " << int(want.r) << "," << int(want.g) << ","
               << int(want.b);
    }
  return ::testing::AssertionSuccess();
}

}  // namespace cli_testing
