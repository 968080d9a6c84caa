#pragma once
// How a capture meets a phone or a line in trouble: a small value handed to the capture
// workflow, named for what it does. Every download waits for late replies and asks spoilt
// blocks again (download_policy.h). kExactCapture is the window's "download the screen": the
// download goes on through a silent line with its progress by address, and a phone left in BFB
// mode is brought back first. kTolerantCapture also ends on a silent line and counts progress
// by the bytes that arrived. The default (no search for a phone left in BFB mode) is the bare
// sequence of steps. A device that went away ends every capture without the leave frame,
// whatever the policy (see capture_workflow.h).

#include "screenshot/download_policy.h"

struct LineSpeed;

struct CapturePolicy {
  DownloadPolicy download = {};
  // When the first attempt to reach BFB mode fails, look for a phone left in BFB mode at
  // another speed (ReturnStrandedPhone) and send it back to AT mode before the next attempt.
  bool returnStrandedPhone = false;
  // The speed asked for after the memory check, a row of the line speeds' table with a speed
  // frame; nullptr: the high speed (115200) as every capture asks for it. A faster line also
  // makes the search for a phone left in BFB mode look there first.
  const LineSpeed* highSpeed = nullptr;
};

inline constexpr CapturePolicy kExactCapture{.returnStrandedPhone = true};
inline constexpr CapturePolicy kTolerantCapture{.download = kLineTroublePolicy,
                                                .returnStrandedPhone = true};
