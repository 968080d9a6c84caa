#pragma once
// The setup page's values as the core reads them: at the moment an operation needs one, so a
// change the user makes during a wait counts from the next read on. The window answers from
// its widgets; everyone else from a SetupValues.

#include <string>

class SetupPage {
 public:
  virtual ~SetupPage() = default;

  virtual std::string BaudRateText() const = 0;  // text of the selected baud rate ("" when none)
  virtual std::string DataBitsText() const = 0;  // text of the selected data bits
  virtual std::string StopBitsText() const = 0;  // text of the selected stop bits
  virtual std::string ParityText() const = 0;    // text of the selected parity
  virtual bool AutoBaudRate() const = 0;     // "auto" ticked (a greyed box counts as not ticked)
  virtual bool UseClearDisplay() const = 0;  // "Use Clear Display" ticked
  virtual int ColorDepthIndex() const = 0;   // selected colour-depth entry, -1 when none
  // Full path of the settings file that the display-type table is read from.
  virtual std::string SettingsFilePath() const = 0;
  // The installed defaults read while that file does not exist yet ("" when none).
  virtual std::string SettingsDefaultsPath() const = 0;
};
