/*
 * Reads an image with Qt, brings it to the phone's screen size and copies it pixel by pixel into a
 * Picture.
 */
#include "phone/picture_file.h"

#include <QImage>
#include <QString>

namespace phone {

bool LoadPictureFile(const std::string& path, Picture* picture, std::string* error) {
  QImage image;
  if (!image.load(QString::fromStdString(path))) {
    if (error) *error = "cannot load the picture " + path + " (a BMP or PNG file is needed)";
    return false;
  }
  const int w = Picture::kScreenWidth;
  const int h = Picture::kScreenHeight;
  if (image.width() != w || image.height() != h)
    image = image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  image = image.convertToFormat(QImage::Format_RGB32);
  // Filled aside and handed over at the end, so a failed load leaves the caller's picture as it
  // was.
  Picture loaded(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const QRgb p = image.pixel(x, y);
      loaded.SetPixel(x, y,
                      {static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
                       static_cast<std::uint8_t>(qBlue(p))});
    }
  *picture = loaded;
  return true;
}

}  // namespace phone
