#include "shell/picture_view.h"

#include <QPainter>

#include "screenshot/picture.h"

PictureView::PictureView(QWidget* parent) : QWidget(parent) {}

void PictureView::SetPicture(const Picture& picture) {
  if (picture.Empty()) {
    image_ = QImage();
  } else {
    if (image_.width() != picture.Width() || image_.height() != picture.Height()) {
      image_ = QImage(picture.Width(), picture.Height(), QImage::Format_RGB32);
    }
    const auto& pixels = picture.Pixels();
    for (int y = 0; y < picture.Height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
      for (int x = 0; x < picture.Width(); ++x) {
        const Rgb& p = pixels[static_cast<std::size_t>(y) * picture.Width() + x];
        line[x] = qRgb(p.r, p.g, p.b);
      }
    }
  }
  update();
}

void PictureView::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  QPainter painter(this);
  painter.drawImage(0, 0, image_);
}
