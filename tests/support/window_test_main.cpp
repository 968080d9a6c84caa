// The main() of the window tests: one application for every test, on the offscreen platform
// unless told otherwise, styled as the program styles itself.

#include <gtest/gtest.h>

#include <QApplication>

#include "shell/window_look.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ApplyApplicationStyle();
  // Closing the window under test must not end the application between tests.
  QApplication::setQuitOnLastWindowClosed(false);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
