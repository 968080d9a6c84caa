// tarnvik_window_quitter <settings file> <device>: the window program as `tarnvik` runs it
// (RunWindowUntilClosed), with `device` as its only detected port, and "download the screen"
// clicked on the event loop's first turn. The settings file must let the window open without a
// message box: "FirstStart" 0, "TrayIcon" 0. Exits as the window program does.

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <string>
#include <vector>

#include "serial/tat_command.h"
#include "shell/tform1.h"
#include "shell/window_program.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <settings file> <device>\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TATCommand port;
  const std::string entry = std::string(argv[2]) + ": virtual phone";
  TForm1 window(port, std::string(argv[1]),
                [&entry](std::vector<std::string>& list) { list = {entry}; });
  QTimer::singleShot(0, window.cmdDownloadScreen, &QPushButton::click);
  return RunWindowUntilClosed(app, window);
}
