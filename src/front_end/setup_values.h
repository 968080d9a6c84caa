#pragma once
// A setup page held as plain values: what the command line, the tests and the benchmark hand
// to the core in place of the window's widgets. The defaults are the line of a phone in AT
// mode (9600 baud, 8 data bits, 1 stop bit, no parity), "auto" not ticked, black and white.

#include <string>

#include "front_end/setup_page.h"

struct SetupValues : SetupPage {
  std::string baudRateText = "9600";
  std::string dataBitsText = "8";
  std::string stopBitsText = "1";
  std::string parityText = "none";
  bool autoBaudRate = false;
  bool useClearDisplay = false;
  int colorDepthIndex = 0;  // the entry of a colour depth (screenshot/color_depth.h)
  std::string settingsFilePath;
  std::string settingsDefaultsPath;  // installed defaults, read while the file does not exist

  std::string BaudRateText() const override { return baudRateText; }
  std::string DataBitsText() const override { return dataBitsText; }
  std::string StopBitsText() const override { return stopBitsText; }
  std::string ParityText() const override { return parityText; }
  bool AutoBaudRate() const override { return autoBaudRate; }
  bool UseClearDisplay() const override { return useClearDisplay; }
  int ColorDepthIndex() const override { return colorDepthIndex; }
  std::string SettingsFilePath() const override { return settingsFilePath; }
  std::string SettingsDefaultsPath() const override { return settingsDefaultsPath; }
};
