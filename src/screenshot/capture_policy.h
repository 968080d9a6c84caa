#pragma once
// How a capture meets a phone or a line in trouble: a small value handed to the capture
// workflow, named for what it does. kExactCapture (the default) runs the download exactly as
// the window's "download the screen" does (no retry, go on after a silent block, no search for
// a phone left in BFB mode). kTolerantCapture asks spoilt blocks again, ends on a silent line
// and brings a phone left in BFB mode back first. A device that went away ends every capture
// without the leave frame, whatever the policy (see capture_workflow.h).

#include "screenshot/download_policy.h"

struct CapturePolicy {
  DownloadPolicy download;
  // When the first attempt to reach BFB mode fails, look for a phone left in BFB mode at
  // another speed (ReturnStrandedPhone) and send it back to AT mode before the next attempt.
  bool returnStrandedPhone = false;
};

inline constexpr CapturePolicy kExactCapture{};
inline constexpr CapturePolicy kTolerantCapture{.download = kLineTroublePolicy,
                                                .returnStrandedPhone = true};
