#pragma once
// The steps of a diagnosis that talk to the phone, in the order a capture needs them: the port
// opened, the phone answering in AT mode (at any speed it may answer at, its echo on), its
// model and version, BFB mode reached, memory reads open (the patch), the display type a depth
// is chosen by, and the phone back in AT mode. A phone that a killed run left in BFB mode is
// found and sent back. Whatever they find, the phone is left in AT mode at the configured speed
// and the port closed. They block the caller as a capture does, handling the front end's events
// in every wait; the cancel request ends them between two speeds and before the memory reads.

#include "diagnosis/step_report.h"
#include "diagnosis/system_steps.h"

class CaptureSession;
struct CaptureRequest;
class EventPump;

// `session` is made from `request` and not yet open; `found` words the advice of a port that
// will not open; `trySpeeds`: the line speeds are tried too once memory reads are open
// (speed_steps.h). False when a step failed (or the cancel request ended them).
bool RunPhoneSteps(CaptureSession& session, const CaptureRequest& request, EventPump& pump,
                   const SystemFindings& found, StepReport& report, bool trySpeeds = false);
