#pragma once
// Two sets of choices in the main window that differ in every key SaveSettings writes (but
// "FirstStart", which is always written as 0): how the saver sets them in the window, and how
// each key must then read in the settings file. A test alternates between them, so that every
// save changes the whole file key by key.

#include <array>
#include <string>
#include <vector>

// The ports the saver's window detects at start-up (the seed files leave detection on).
inline const std::vector<std::string> kSaverPorts = {"COM3: \\Device\\Serial0",
                                                     "COM12: \\Device\\Serial11"};

struct WindowChoices {
  int top, left;
  int portIndex;
  int baudRateIndex, autoBaudRate, parityIndex, dataBitsIndex, stopBitsIndex, autoDetect;
  int trayIcon, colorsIndex, useClearDisplay;
  int phoneScreenZoom;  // 1 to 8, 0 for "fit"
};

// The fourteen keys in the order SaveSettings writes them, with their sections.
struct SavedKey {
  const char* section;
  const char* key;
};
inline constexpr std::array<SavedKey, 14> kSavedKeys = {{
    {"Application", "Top"},
    {"Application", "Left"},
    {"Application", "FirstStart"},
    {"COM Port", "COMPortNumber"},
    {"COM Port", "BaudRate"},
    {"COM Port", "AutoBaudRate"},
    {"COM Port", "Parity"},
    {"COM Port", "DataBits"},
    {"COM Port", "StopBits"},
    {"COM Port", "AutoDetect"},
    {"Environment", "TrayIcon"},
    {"Environment", "lastColors"},
    {"Screenshot", "UseClearDisplay"},
    {"Phone Screen", "Zoom"},
}};

using SavedValues = std::array<std::string, kSavedKeys.size()>;

struct ChoiceSet {
  WindowChoices window;
  SavedValues file;  // in the order of kSavedKeys
};

// B is also what the full seed file holds: detection on and no tray icon, so that the window
// opens without a message box.
inline const ChoiceSet kChoicesA = {
    {100, 100, 0, 7, 1, 0, 4, 0, 0, 1, 0, 0, 4},
    {"100", "100", "0", "COM3", "7", "1", "0", "4", "0", "0", "1", "0", "0", "4"}};
inline const ChoiceSet kChoicesB = {
    {240, 320, 1, 3, 0, 2, 3, 2, 1, 0, 2, 1, 0},
    {"240", "320", "0", "COM12", "3", "0", "2", "3", "2", "1", "0", "2", "1", "fit"}};
