#pragma once
// What a front end asks of a capture session: one value that the command line, the page and
// the window's live view each fill in and hand to CaptureSession.

#include <cstdint>
#include <string>

#include "screenshot/capture_policy.h"

class BetweenDownloads;
struct ColorDepth;

struct CaptureRequest {
  std::string port;               // the port entry ("/dev/ttyUSB0", or "<device>: <description>")
  std::int32_t baudRate = 19200;  // the line's speed in AT mode
  std::int32_t dataBits = 8;
  std::string stopBits = "1";
  std::string parity = "none";
  bool autoBaudRate = false;  // "auto": BFB mode at 57600, old phones at 19200
  // The speed BFB mode asks for after the memory check: one of OfferedHighSpeeds()
  // (bfb/line_speeds.h); any other number is taken as the high speed (115200).
  std::int32_t highSpeed = 115200;
  // The colour depth to download (a row of kColorDepths); nullptr for "auto": the depth of
  // the display type the phone reports.
  const ColorDepth* colorDepth = nullptr;
  bool clearDisplay = false;  // "Use Clear Display"
  CapturePolicy policy = kTolerantCapture;
  std::string traceFile;  // the wire trace's file; empty for none
  // The settings file with the display-type table, and the installed defaults read while it
  // does not exist ("" when none).
  std::string settingsFile;
  std::string settingsDefaults;
  // Asked after each download that another follows; null for none. Must outlive the session.
  BetweenDownloads* betweenDownloads = nullptr;
};
