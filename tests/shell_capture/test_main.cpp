// Runs the capture window tests in one application on the offscreen platform.

#include <QApplication>
#include <QTest>

#include "capture_window_test.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  // Closing the window under test must not end the application.
  QApplication::setQuitOnLastWindowClosed(false);
  CaptureWindowTest test;
  return QTest::qExec(&test, argc, argv);
}
