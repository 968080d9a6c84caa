#pragma once
// A label that shows bold text also in a bitmap font that has no bold face (the window's
// "MS Sans Serif" has only regular bitmaps, and Qt does not embolden bitmaps): it then draws
// the text twice, one pixel apart, as Windows does for its raster fonts. With a font that has
// a bold face it is a plain label.

#include <QLabel>

class OverstrikeLabel : public QLabel {
  Q_OBJECT

 public:
  explicit OverstrikeLabel(QWidget* parent);

  // True while the label draws bold by overstriking.
  bool Overstrikes() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
};
