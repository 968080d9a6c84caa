#pragma once
// Image2: shows the decoded screen 1:1 at its top-left corner. Before the first picture it
// shows nothing (the window's background), as an empty image does.

#include <QImage>
#include <QWidget>

class Picture;

class PictureView : public QWidget {
  Q_OBJECT

 public:
  explicit PictureView(QWidget* parent);

  // Copies the picture; it is drawn at the next repaint. An empty picture clears the view.
  void SetPicture(const Picture& picture);
  const QImage& Image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
};
