// The program `tarnvik`: the one serial object of the process and the main window.

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "platform/settings_location.h"
#include "serial/tat_command.h"
#include "shell/message_box.h"
#include "shell/tform1.h"
#include "shell/window_look.h"
#include "shell/window_program.h"
#include "shell/window_program_start.h"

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
  // --help and --version, and the message that there is no display, need no window system.
  if (const std::optional<int> answered = AnswerWithoutWindow(argc, argv, stdout)) return *answered;
  if (const std::string noDisplay =
          NoDisplayText([](const char* name) { return std::getenv(name); }, argc, argv);
      !noDisplay.empty()) {
    std::fprintf(stderr, "%s\n", noDisplay.c_str());
    return 1;
  }
  std::unique_ptr<QApplication> application;
  std::unique_ptr<TForm1> window;
  int status = 0;
  try {
    application = StartApplication(argc, argv);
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
