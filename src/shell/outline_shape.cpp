/*
 * Draws a one-pixel frame along the widget's own edge.
 */
#include "shell/outline_shape.h"

#include <QPainter>

OutlineShape::OutlineShape(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OutlineShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::NoBrush);
  // The pen adds a pixel, so the right and bottom edges stay inside.
  painter.drawRect(0, 0, width() - 1, height() - 1);
}
