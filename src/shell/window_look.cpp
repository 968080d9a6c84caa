/*
 * Recolours or resizes single widgets through their own palette and size, and restyles the whole
 * application through its style.
 */
#include "shell/window_look.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  // Changed in a copy, which keeps the palette's other colours.
  palette.setColor(QPalette::WindowText, colour);
  widget->setPalette(palette);
}

void SetAutoSizedText(QLabel* label, const QString& text) {
  label->setText(text);
  label->adjustSize();
}

void ApplyApplicationStyle() {
  if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows")))
    QApplication::setStyle(style);
}
