#pragma once
// One step of a diagnosis as every front end shows it: its name, whether it stands in no
// capture's way, and its text ("ok, ..." or "<problem>; <what to do>"). The command line prints
// it as a line, the window lists it, the page lists it: the words are the core's, the same in
// each.

#include <string>

struct DiagnosisStep {
  std::string name;  // "device", "open", "phone in AT mode", ...
  bool ok = true;
  std::string text;
  friend bool operator==(const DiagnosisStep&, const DiagnosisStep&) = default;
};

// The step that names the device file (POSIX only): shown with the device's path.
inline constexpr char kDeviceStepName[] = "device";

// The step's name as it is shown: the device step with `device` after it.
inline std::string ShownStepName(const DiagnosisStep& step, const std::string& device) {
  return step.name == kDeviceStepName ? step.name + " " + device : step.name;
}

// "<shown name>: <text>", the line of the command line and of the window's list.
inline std::string DiagnosisLine(const DiagnosisStep& step, const std::string& device) {
  return ShownStepName(step, device) + ": " + step.text;
}

// The closing step of a run that was not stopped: whether a capture should work.
inline DiagnosisStep ResultStep(bool ready) {
  return {"result", ready, ready ? "ok, a capture should work" : "a capture would fail; see above"};
}
