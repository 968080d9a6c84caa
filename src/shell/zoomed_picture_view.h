#pragma once
// The picture of the phone screen window, enlarged by whole pixels (nearest neighbour, crisp
// edges) and centred. At a fixed zoom it asks for the enlarged size, so a smaller window
// scrolls; at "fit" it takes the room it is given and picks the largest whole factor.

#include <QImage>
#include <QWidget>

class ZoomedPictureView : public QWidget {
  Q_OBJECT

 public:
  explicit ZoomedPictureView(QWidget* parent);

  void SetImage(const QImage& image);
  const QImage& Image() const { return image_; }
  // kFitZoom or 1 to kMaxZoom (screen_zoom.h).
  void SetZoom(int zoom);
  int Zoom() const { return zoom_; }
  // The factor the picture is drawn at now.
  int Factor() const;

  QSize sizeHint() const override;

 signals:
  // The factor drawn at may have changed (new zoom, resized at "fit", another picture size).
  void FactorChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateMinimumSize();

  QImage image_;
  int zoom_;
};
