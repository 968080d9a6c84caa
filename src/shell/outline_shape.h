#pragma once
// Shape2: a thin black rectangle outline, not filled, that frames the picture. It lets mouse
// events through to what lies beneath.

#include <QWidget>

class OutlineShape : public QWidget {
  Q_OBJECT

 public:
  explicit OutlineShape(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};
