#pragma once
// Image2: shows the decoded screen 1:1 at its top-left corner. Before the first picture it
// shows nothing (the window's background), as an empty image does. A double-click on it is
// reported (it opens the phone screen window).

#include <QImage>
#include <QWidget>

class PictureView : public QWidget {
  Q_OBJECT

 public:
  explicit PictureView(QWidget* parent);

  // Keeps the image (Qt shares its pixels); it is drawn at the next repaint. A null image
  // clears the view.
  void SetImage(const QImage& image);
  const QImage& Image() const { return image_; }

 signals:
  void DoubleClicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QImage image_;
};
