#pragma once
// One page's use of the core: its front end and the picture, and the two things the page asks
// for: a capture (one screenshot) and the live loop (the display mirrored until the page stops
// it). Each runs a CaptureSession on the port the page granted by name, with the line speed the
// page shows; 8 data bits, no parity and one stop bit, as the phones want. The tolerant policy
// applies: a browser tab competes for the processor, as a busy machine does.
//
// Both block the caller as the core does; in the browser they are called through ASYNCIFY and
// return a promise to the page (web_exports.cpp).

#include <string>

#include "screenshot/capture_request.h"
#include "screenshot/picture.h"
#include "serial/tat_command.h"
#include "web/web_front_end.h"

class CaptureSession;

struct WebRequest {
  std::string port;       // the name the page granted the port under
  int baudRate = 115200;  // the line speed of the page's settings
  bool autoBaud = true;   // also try 57600 and 19200 ("auto")
  int colorDepth = -1;    // the entry of a kColorDepths row; -1 the display type's
  bool clearDisplay = false;
  int highSpeed = 115200;  // the line speed BFB mode asks for (the page's "BFB speed")
};

// How a run ended, as the page receives it.
enum class WebOutcome { kComplete = 0, kFailed = 1, kCancelled = 2, kStopped = 3 };

class WebSession {
 public:
  // `viewId` names the page's view object that receives what the front end shows.
  explicit WebSession(int viewId) : ui_(viewId) {}

  WebOutcome Capture(const WebRequest& request);
  // Runs until the page stops it, cancels it, or `frames` whole frames arrived (0: no limit);
  // after each frame the page's view is told (frame()). At the end the picture is the last
  // whole frame (the one from before when none arrived whole), painted again when the last
  // frame was not whole.
  WebOutcome Live(const WebRequest& request, int frames);
  // Presses `keys` on the phone (AT+CKPD, each held and followed by a pause, in tenths of a
  // second) and returns once the phone has pressed them; kFailed with the reason for keys
  // outside the set (nothing sent), a phone that refuses them, or a port that failed.
  WebOutcome Keys(const WebRequest& request, const std::string& keys, KeyTiming timing);

  // The phone's steps of the diagnosis (diagnosis/diagnosis.h; the browser has no system's),
  // each handed to the page's view as it is found (step()), then the closing "result" step:
  // kComplete when a capture should work, kFailed when a step stood in the way, kCancelled when
  // the page cancelled it (the phone left in AT mode).
  WebOutcome Diagnose(const WebRequest& request);

  // The phone's menus mapped (explore/explore_run.h) with the command line's defaults, each
  // screen found handed to the page's view as it is (explored()); the atlas of what was found
  // is kept for AtlasZip() and AtlasPage() however it ended: kComplete when every move was
  // tried, kCancelled when the page cancelled it (the phone left in AT mode), kFailed with the
  // reason.
  WebOutcome MapMenus(const WebRequest& request);
  // The last map's files as one ZIP archive (under "atlas/"), and its index.html alone.
  const std::string& AtlasZip() const { return atlasZip_; }
  const std::string& AtlasPage() const { return atlasPage_; }

  // Why the last run did not complete, one line for the page; empty after a complete one.
  const std::string& Reason() const { return reason_; }
  // The report of the last diagnosis that was not cancelled (diagnosis_report.h); empty
  // before one.
  const std::string& Report() const { return report_; }

 private:
  bool Open(CaptureSession& session);

  WebFrontEnd ui_;
  Picture picture_;
  std::string reason_;
  std::string report_;
  std::string atlasZip_;
  std::string atlasPage_;
};
