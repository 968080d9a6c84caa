// tarnvik_window_quitter <settings file> <device> [session-end]: the window program as
// `tarnvik` runs it (RunWindowUntilClosed), with `device` as its only detected port, and
// "download the screen" clicked on the event loop's first turn. The settings file must let the
// window open without a message box: "FirstStart" 0, "TrayIcon" 0. Exits as the window program
// does. With "session-end", SIGUSR1 stands for the desktop session's end (a logout): the
// request the session manager makes, as Qt passes it on to the program.

#include <QApplication>
#include <QPushButton>
#include <QSessionManager>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "serial/tat_command.h"
#include "shell/tform1.h"
#include "shell/window_program.h"

namespace {
volatile std::sig_atomic_t sessionEndAsked = 0;
}  // namespace

int main(int argc, char** argv) {
  const bool sessionEnd = argc == 4 && std::string(argv[3]) == "session-end";
  if (argc != 3 && !sessionEnd) {
    std::fprintf(stderr, "usage: %s <settings file> <device> [session-end]\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TATCommand port;
  const std::string entry = std::string(argv[2]) + ": virtual phone";
  TForm1 window(port, std::string(argv[1]),
                [&entry](std::vector<std::string>& list) { list = {entry}; });
  QTimer::singleShot(0, window.cmdDownloadScreen, &QPushButton::click);
  QTimer sessionWatch;
  if (sessionEnd) {
    QSessionManager* const manager = app.findChild<QSessionManager*>();
    if (manager == nullptr) {
      std::fprintf(stderr, "no session manager\n");
      return 3;
    }
    std::signal(SIGUSR1, [](int) { sessionEndAsked = 1; });
    QObject::connect(&sessionWatch, &QTimer::timeout, &app, [&app, manager] {
      if (sessionEndAsked == 0) return;
      sessionEndAsked = 0;
      emit app.commitDataRequest(*manager);
    });
    sessionWatch.start(5);
  }
  return RunWindowUntilClosed(app, window);
}
