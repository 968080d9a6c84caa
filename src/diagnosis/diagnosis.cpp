#include "diagnosis/diagnosis.h"

#include "diagnosis/phone_steps.h"
#include "diagnosis/system_steps.h"
#include "platform/port_name.h"
#include "screenshot/capture_session.h"

namespace {

// The capture's request with "auto" ticked: the phone steps try each speed a capture would.
CaptureRequest WithEverySpeed(CaptureRequest request) {
  request.autoBaudRate = true;
  return request;
}

}  // namespace

Diagnosis::Diagnosis(const CaptureRequest& request, Messages& messages, CaptureView& view,
                     const platform::PortRegistry* ports)
    : request_(WithEverySpeed(request)),
      view_(view),
      ports_(ports),
      device_(platform::PortName::Parse(request.port).DevicePath()),
      session_(std::make_unique<CaptureSession>(request_, messages, view)) {}

Diagnosis::~Diagnosis() = default;

DiagnosisResult Diagnosis::Run(const StepFound& found) {
  StepReport report(found);
  SystemFindings system;
  const bool ready = RunSystemSteps(device_, ports_, report, system) &&
                     RunPhoneSteps(*session_, request_, view_, system, report, trySpeeds_);
  return {ready, report.Steps()};
}
