// tarnvik_settings_saver <settings file>: opens the main window on that settings file and saves
// its settings over and over through the window's own SaveSettings, alternating between the two
// choice sets of saved_choices.h (A first), until it is killed. Writes "R" to its standard
// output once the window is up, and "." after every complete save. Exits with 2 when a save
// fails. The settings file must let the window open without a message box, which would wait
// for a click that never comes: "FirstStart" 0, "TrayIcon" 0.

#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <cstdio>
#include <exception>

#include "saved_choices.h"
#include "serial/tat_command.h"
#include "shell/greyable_check_box.h"
#include "shell/tform1.h"

namespace {

void Apply(TForm1& window, const WindowChoices& c) {
  window.move(c.left, c.top);
  window.cmbPort->setCurrentIndex(c.portIndex);
  window.cmbBaudrate->setCurrentIndex(c.baudRateIndex);
  window.chkBaudrateAuto->SetStateNumber(c.autoBaudRate);
  window.cmbParity->setCurrentIndex(c.parityIndex);
  window.cmbDataBits->setCurrentIndex(c.dataBitsIndex);
  window.cmbStopBits->setCurrentIndex(c.stopBitsIndex);
  window.cmbAutoDetectPorts->SetStateNumber(c.autoDetect);
  window.chkTrayIcon->SetStateNumber(c.trayIcon);
  window.cmbColors->setCurrentIndex(c.colorsIndex);
  window.chkDisplayTypeClear->SetStateNumber(c.useClearDisplay);
  window.SetPhoneScreenZoom(c.phoneScreenZoom);
}

void Say(char c) {
  if (write(STDOUT_FILENO, &c, 1) != 1) _exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <settings file>\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TATCommand port;
  TForm1 window(port, std::string(argv[1]),
                [](std::vector<std::string>& list) { list = kSaverPorts; });
  Say('R');
  try {
    for (unsigned n = 0;; ++n) {
      Apply(window, (n % 2 == 0 ? kChoicesA : kChoicesB).window);
      window.SaveSettings();
      Say('.');
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "save failed: %s\n", e.what());
  }
  return 2;
}
