#pragma once
// How a capture meets a phone or a line in trouble: a small value handed to the capture
// workflow. The default is the window's way (the download's default policy, no search for a
// phone left in BFB mode). kCommandLinePolicy is the command line's. A device that went away
// ends every capture without the leave frame, whatever the policy (see capture_workflow.h).

#include "screenshot/download_policy.h"

struct CapturePolicy {
  DownloadPolicy download;
  // When the first attempt to reach BFB mode fails, look for a phone left in BFB mode at
  // another speed (ReturnStrandedPhone) and send it back to AT mode before the next attempt.
  bool returnStrandedPhone = false;
};

inline constexpr CapturePolicy kCommandLinePolicy{.download = kLineTroublePolicy,
                                                  .returnStrandedPhone = true};
