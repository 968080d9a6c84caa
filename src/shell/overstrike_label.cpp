/*
 * Compares the widths of bold and regular text; where they are equal, the size hint grows by a
 * pixel and the text is painted twice.
 */
#include "shell/overstrike_label.h"

#include <QPainter>
#include <QStyle>

OverstrikeLabel::OverstrikeLabel(QWidget* parent) : QLabel(parent) {}

bool OverstrikeLabel::Overstrikes() const {
  if (!font().bold()) return false;
  QFont regular = font();
  regular.setBold(false);
  // A real or emboldened bold face is wider than the regular one; a bitmap face is not.
  const QString sample = QStringLiteral("connection");
  return QFontMetrics(font()).horizontalAdvance(sample) ==
         QFontMetrics(regular).horizontalAdvance(sample);
}

QSize OverstrikeLabel::sizeHint() const {
  const QSize size = QLabel::sizeHint();
  return Overstrikes() ? QSize(size.width() + 1, size.height()) : size;
}

void OverstrikeLabel::paintEvent(QPaintEvent* event) {
  if (!Overstrikes()) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  // One column is held back for the copy shifted by 1: contents 60 wide are drawn in columns 0 to
  // 58, then 1 to 59.
  const QRect area = contentsRect().adjusted(0, 0, -1, 0);
  for (int shift : {0, 1}) {
    style()->drawItemText(&painter, area.translated(shift, 0), int(alignment()), palette(),
                          isEnabled(), text(), foregroundRole());
  }
}
