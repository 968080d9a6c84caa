#pragma once
// How a capture meets a phone or a line in trouble: a small value handed to the capture
// workflow. The default is the window's way (the download's default policy, no search for a
// phone left in BFB mode, the leave frame sent whatever happened). kCommandLinePolicy is the
// command line's.

#include "screenshot/download_policy.h"

struct CapturePolicy {
  DownloadPolicy download;
  // When the first attempt to reach BFB mode fails, look for a phone left in BFB mode at
  // another speed (ReturnStrandedPhone) and send it back to AT mode before the next attempt.
  bool returnStrandedPhone = false;
  // A download that found the device gone ends the capture without the leave frame: nothing
  // can reach the phone, and every write would only fail again.
  bool leaveAloneWhenGone = false;
};

inline constexpr CapturePolicy kCommandLinePolicy{
    .download = kLineTroublePolicy, .returnStrandedPhone = true, .leaveAloneWhenGone = true};
