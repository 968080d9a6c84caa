/*
 * Finds a font file in the system's data folders, registers it with Qt and builds the window's
 * font from its family. Where the lookup yields no family name, a fixed DejaVu family takes its
 * place.
 */
#include "shell/window_font.h"

#include <QFontDatabase>
#include <QStandardPaths>
#include <QStringList>

namespace {

QString LoadWineSansSerif() {
  const QString path =
      QStandardPaths::locate(QStandardPaths::GenericDataLocation, "wine/fonts/ms_sans_serif.ttf");
  if (path.isEmpty()) return {};
  const int id = QFontDatabase::addApplicationFont(path);
  // Qt answers -1 for a file it cannot load.
  if (id < 0) return {};
  const QStringList families = QFontDatabase::applicationFontFamilies(id);
  return families.isEmpty() ? QString() : families.first();
}

}  // namespace

QFont WindowFont() {
  // Loaded once per process; later calls find the family in the database.
  static const QString wineFamily = LoadWineSansSerif();
  QFont font(wineFamily.isEmpty() ? QStringLiteral("DejaVu Sans Condensed") : wineFamily);
  font.setPixelSize(11);
  font.setStyleHint(QFont::SansSerif);
  return font;
}
