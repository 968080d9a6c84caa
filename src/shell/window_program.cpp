#include "shell/window_program.h"

#include <QApplication>
#include <QDialog>
#include <QSessionManager>

#include "shell/quit_signals.h"
#include "shell/tform1.h"
#include "shell/window_front_end.h"

namespace {

// Every open box and dialog closes; the loop each of them runs returns to whatever opened it,
// which then sees the cancel request of the window's close.
void CloseDialogs() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
      dialog->reject();
  }
}

}  // namespace

int RunWindowUntilClosed(QApplication& application, TForm1& window) {
  QuitSignals quitSignals;
  QObject::connect(&quitSignals, &QuitSignals::Arrived, &window, [&window] {
    window.Ui().EndBoxes();
    window.close();
    CloseDialogs();
    QCoreApplication::quit();  // also when the window was hidden to the tray
  });
  QObject::connect(
      &application, &QGuiApplication::commitDataRequest, &window,
      [&window](QSessionManager&) { window.close(); }, Qt::DirectConnection);
  window.show();
  application.exec();
  if (window.isVisible()) window.close();
  return quitSignals.Caught() != 0 ? 128 + quitSignals.Caught() : 0;
}
