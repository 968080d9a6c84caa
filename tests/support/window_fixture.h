#pragma once
// One main window under test, with its own settings file in a scratch folder, its own serial
// object and a chosen port list. The modal boxes of the start-up sequence are closed and kept.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "modal_box_recorder.h"
#include "scratch_folder.h"
#include "serial/tat_command.h"
#include "shell/tform1.h"

// The sections and keys of a settings file in file order, blank lines left out.
struct SettingsLine {
  std::string section;
  std::string key;
  std::string value;
  friend bool operator==(const SettingsLine&, const SettingsLine&) = default;
};

class WindowFixture {
 public:
  // `settingsText` is written as the settings file first unless it is null (no file).
  explicit WindowFixture(const char* settingsText = nullptr,
                         std::vector<std::string> detectedPorts = {"COM3: \\Device\\Serial0"});

  // Creates the window; its start-up runs now.
  TForm1& Open();
  TForm1& Window() { return *window_; }
  TATCommand& Port() { return port_; }
  ModalBoxRecorder& Boxes() { return boxes_; }
  const std::string& SettingsPath() const { return settingsPath_; }
  const std::string& Folder() const { return folder_; }
  int EnumerateCalls() const { return enumerateCalls_; }
  void SetSettingsPath(std::string path) { settingsPath_ = std::move(path); }
  void SetDetectedPorts(std::vector<std::string> ports) { detected_ = std::move(ports); }

  // Closes the window as the close box does.
  void Close();
  std::vector<SettingsLine> ReadSettings() const;

 private:
  testing_support::ScratchFolder dir_{"tarnvik-window"};
  std::string folder_;
  std::string settingsPath_;
  std::vector<std::string> detected_;
  int enumerateCalls_ = 0;
  TATCommand port_;
  ModalBoxRecorder boxes_;
  std::unique_ptr<TForm1> window_;
};
