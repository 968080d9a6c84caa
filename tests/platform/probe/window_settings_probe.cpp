// tarnvik_window_settings_probe <program path> load|save: opens the main window (offscreen) as
// the program at that path would, on the settings that SettingsLocationFor finds for it, and
// reports on standard output, one fact a line:
//   file <settings file>            where the window reads and writes
//   box <text>                      each modal box shown (closed as a user would)
//   position <left> <top>           the window's place after LoadSettings
//   typ22 <number>                  the display-type table's entry 22, as a capture reads it
//   saved | save-error <text>       "save" only: the window's own SaveSettings at (7, 9)

#include <QApplication>
#include <cstdio>
#include <exception>
#include <string>

#include "modal_box_recorder.h"
#include "platform/profile_file.h"
#include "serial/tat_command.h"
#include "shell/tform1.h"
#include "shell/window_front_end.h"

int main(int argc, char** argv) {
  const std::string mode = argc == 3 ? argv[2] : "";
  if (mode != "load" && mode != "save") {
    std::fprintf(stderr, "usage: %s <program path> load|save\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  TATCommand port;
  ModalBoxRecorder boxes;
  TForm1 window(port, platform::SettingsLocationFor(argv[1]),
                [](std::vector<std::string>& list) { list = {"COM3: \\Device\\Serial0"}; });

  std::printf("file %s\n", window.SettingsPath().c_str());
  for (const ShownBox& box : boxes.Boxes()) std::printf("box %s\n", qPrintable(box.text));
  std::printf("position %d %d\n", window.x(), window.y());
  const SetupPage& ui = window.Ui();
  const platform::ProfileFile table(
      platform::SettingsLocation(ui.SettingsFilePath(), ui.SettingsDefaultsPath()));
  std::printf("typ22 %d\n", table.ReadInteger("Display Typ", "22", -1));

  if (mode == "save") {
    window.move(7, 9);
    try {
      window.SaveSettings();
      std::printf("saved\n");
    } catch (const std::exception& error) {
      std::printf("save-error %s\n", error.what());
    }
  }
  return 0;
}
