// The program `tarnvik`: the one serial object of the process and the main window.

#include <QApplication>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "platform/settings_location.h"
#include "serial/tat_command.h"
#include "shell/message_box.h"
#include "shell/tform1.h"
#include "shell/window_look.h"
#include "shell/window_program.h"

// Created at static initialisation, before the window exists; it lives as long as the process.
TATCommand CommPort;
// The one main window, set once it exists.
TForm1* Form1 = nullptr;

namespace {

void ShowEntryError(const std::string& text) {
  if (QApplication::instance() != nullptr) {
    ShowDefaultErrorBox(nullptr, QStringLiteral("Tarnvik"), text);
  } else {
    std::fprintf(stderr, "tarnvik: %s\n", WithFullStop(text).c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::unique_ptr<QApplication> application;
  std::unique_ptr<TForm1> window;
  int status = 0;
  try {
    application = std::make_unique<QApplication>(argc, argv);
    ApplyApplicationStyle();
    window = std::make_unique<TForm1>(
        CommPort,
        platform::SettingsLocationFor(QCoreApplication::applicationFilePath().toStdString()));
    Form1 = window.get();
    status = RunWindowUntilClosed(*application, *window);
  } catch (const std::exception& error) {
    ShowEntryError(error.what());
  } catch (...) {
    ShowEntryError(std::string());
  }
  Form1 = nullptr;
  window.reset();
  return status;
}
