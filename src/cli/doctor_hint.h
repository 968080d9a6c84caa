#pragma once
// The pointer to the doctor after a capture or recording that never got the phone into BFB
// mode: the five attempts cannot tell a missing phone from a wrong port, a phone whose echo
// is off or one that refuses BFB mode; the doctor can.

#include <string>

#include "screenshot/capture_workflow.h"

// "; run tarnvik-cli doctor -p PORT" after such a failure, else empty.
inline std::string DoctorHint(const CaptureResult& result, const std::string& port) {
  if (result.outcome != CaptureOutcome::kFailed || result.step != CaptureStep::kEnterBfbMode ||
      result.connectionLost)
    return {};
  return "; run tarnvik-cli doctor -p " + port;
}
