// Runs the window's test classes in one application on the offscreen platform.

#include <QApplication>
#include <QTest>

#include "rules_test.h"
#include "window_test.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  // Closing the last window must not end the application between tests.
  QApplication::setQuitOnLastWindowClosed(false);
  int failures = 0;
  RulesTest rules;
  failures += QTest::qExec(&rules, argc, argv);
  WindowTest window;
  failures += QTest::qExec(&window, argc, argv);
  return failures == 0 ? 0 : 1;
}
