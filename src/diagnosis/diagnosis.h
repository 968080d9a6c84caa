#pragma once
// Diagnosis: what a capture needs, checked in the order a capture needs it, each step reported
// as it is found (DiagnosisStep: its name, whether it stands in a capture's way, its text with
// the problem and what to do). A step that the later ones depend on ends the run when it fails.
// First the system's view of the device (system_steps.h; none in the browser build), then the
// phone's (phone_steps.h) on a capture session of the diagnosis's own, made from the request
// the front end would capture with: its port and speed, the other speeds tried as "auto" tries
// them. The command line prints the steps, the window and the page list them.
//
// Run blocks the caller as a capture does and handles the front end's events in every wait;
// the front end's cancel request ends it early (the phone left in AT mode). Nothing throws.

#include <memory>
#include <string>
#include <vector>

#include "diagnosis/step_report.h"
#include "diagnosis/system_steps.h"
#include "screenshot/capture_request.h"

class CaptureSession;
class CaptureView;
class Messages;
namespace platform {
class PortRegistry;
}

struct DiagnosisResult {
  bool ready = false;  // no step stood in the way: a capture should work
  std::vector<DiagnosisStep> steps;
};

class Diagnosis {
 public:
  // `messages` and `view` take what the port and the session say on the way (the port's
  // messages, log lines); `ports` (may be null) is the system's port list, for what the system
  // uses the port for and which virtual phone serves it.
  Diagnosis(const CaptureRequest& request, Messages& messages, CaptureView& view,
            const platform::PortRegistry* ports);
  ~Diagnosis();
  Diagnosis(const Diagnosis&) = delete;
  Diagnosis& operator=(const Diagnosis&) = delete;

  // The line speeds of BFB mode are tried too, a step each (speed_steps.h); off by default.
  void SetTrySpeeds(bool trySpeeds) { trySpeeds_ = trySpeeds; }
  // The wire trace of a run is kept for TraceLines() (written to a temporary file on the way
  // and read back at the end); off by default. A request that names a trace file keeps its own.
  void SetKeepTrace(bool keep) { keepTrace_ = keep; }

  // Runs every step once; `found` sees each step as it is found.
  DiagnosisResult Run(const StepFound& found = {});

  // The device file the port names (the device step's name shows it).
  const std::string& Device() const { return device_; }
  // After Run: what the system steps found, and the trace's lines (SetKeepTrace).
  const SystemFindings& Findings() const { return findings_; }
  const std::vector<std::string>& TraceLines() const { return traceLines_; }

 private:
  CaptureRequest request_;
  CaptureView& view_;
  const platform::PortRegistry* ports_;
  Messages& messages_;
  std::string device_;
  bool trySpeeds_ = false;
  bool keepTrace_ = false;
  SystemFindings findings_;
  std::vector<std::string> traceLines_;
};
