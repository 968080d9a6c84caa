#pragma once
// Where the steps of a diagnosis go as they are found: kept in order, and handed at once to the
// front end's callback (so that a window or a page can show each while the next one runs).

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "diagnosis/diagnosis_step.h"

using StepFound = std::function<void(const DiagnosisStep&)>;

class StepReport {
 public:
  explicit StepReport(StepFound found) : found_(std::move(found)) {}

  // A step as it is; `ok`: it stands in no capture's way (a warning may still be ok).
  void Add(const std::string& name, const std::string& text, bool ok = true) {
    steps_.push_back({name, ok, text});
    if (found_) found_(steps_.back());
  }
  // "ok" or "ok, <detail>"; true, for chains of steps.
  bool Ok(const std::string& name, const std::string& detail = {}) {
    Add(name, detail.empty() ? "ok" : "ok, " + detail);
    return true;
  }
  // "<problem>; <advice>" (the problem alone without advice); false, for chains of steps.
  bool Problem(const std::string& name, const std::string& problem, const std::string& advice) {
    Add(name, advice.empty() ? problem : problem + "; " + advice, false);
    return false;
  }

  const std::vector<DiagnosisStep>& Steps() const { return steps_; }

 private:
  StepFound found_;
  std::vector<DiagnosisStep> steps_;
};
