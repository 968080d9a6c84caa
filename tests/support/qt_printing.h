#pragma once
// How GoogleTest prints Qt's texts in a failure: as the text, not as bytes.

#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& lines, std::ostream* os) {
  *os << '{';
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i > 0) *os << ", ";
    PrintTo(lines[i], os);
  }
  *os << '}';
}
