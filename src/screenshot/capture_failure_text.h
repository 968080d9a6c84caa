#pragma once
// The words of a failed capture where every front end words it alike: the workflow's own texts
// for the step that ended it, or the port's failure at that step.

#include <string>

#include "screenshot/capture_workflow.h"

// The patch missing, else the port's failure (`portText`, from PortErrorText), else BFB mode
// not entered, else no colour depth; empty for any other end (a lost line, a silent phone, a
// download cut short), which each front end words for its users.
std::string CaptureStepFailureText(const CaptureResult& result, const std::string& portText);
