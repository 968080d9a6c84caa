/*
 * Holds one image and a zoom, and derives from them the factor it paints at, its minimum size and
 * its size hint. When a new image size or zoom arrives, the minimum size is updated before
 * FactorChanged goes out.
 */
#include "shell/zoomed_picture_view.h"

#include <QPainter>

#include "screenshot/picture.h"
#include "shell/screen_zoom.h"

namespace {

// Before the first capture the view keeps the room of the phone's screen.
QSize PictureSize(const QImage& image) {
  return image.isNull() ? QSize(Picture::kScreenWidth, Picture::kScreenHeight) : image.size();
}

}  // namespace

ZoomedPictureView::ZoomedPictureView(QWidget* parent) : QWidget(parent), zoom_(kDefaultZoom) {
  UpdateMinimumSize();
}

void ZoomedPictureView::SetImage(const QImage& image) {
  // Compared through PictureSize, so a first image as large as the phone's screen leaves the
  // layout alone.
  const bool resized = PictureSize(image) != PictureSize(image_);
  image_ = image;
  if (resized) {
    UpdateMinimumSize();
    emit FactorChanged();
  }
  update();
}

void ZoomedPictureView::SetZoom(int zoom) {
  if (zoom == zoom_) return;
  zoom_ = zoom;
  UpdateMinimumSize();
  updateGeometry();
  update();
  emit FactorChanged();
}

int ZoomedPictureView::Factor() const {
  const QSize picture = PictureSize(image_);
  return ZoomFactor(zoom_, width(), height(), picture.width(), picture.height());
}

QSize ZoomedPictureView::sizeHint() const {
  const int factor = zoom_ == kFitZoom ? kDefaultZoom : zoom_;
  return PictureSize(image_) * factor;
}

void ZoomedPictureView::UpdateMinimumSize() {
  // A 100 x 80 picture needs 300 x 240 at zoom 3, but only 100 x 80 at fit.
  setMinimumSize(PictureSize(image_) * (zoom_ == kFitZoom ? 1 : zoom_));
}

void ZoomedPictureView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (zoom_ == kFitZoom) emit FactorChanged();
}

void ZoomedPictureView::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  const QSize shown = image_.size() * Factor();
  // Halves the spare room: 300 shown in a width of 350 starts at 25.
  const QRect target(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
  QPainter painter(this);
  // Whole-pixel squares: no smoothing between the phone's pixels.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(target, image_);
}
