#pragma once
// The words of a failed capture, one line that every front end shows alike (the capture
// session's FailureText): the workflow's own texts for the step that ended it, the port's
// failure at that step, or how a download was spoilt.

#include <string>

#include "screenshot/capture_workflow.h"
#include "screenshot/live_loop.h"

// The patch missing, else the port's failure (`portText`, from PortErrorText), else BFB mode
// not entered, else no colour depth; empty for any other end (a lost line, a silent phone, a
// download cut short).
std::string CaptureStepFailureText(const CaptureResult& result, const std::string& portText);

// How a download that was not complete was spoilt: no address, replies out of step, blocks
// missing.
std::string IncompleteDownloadText(const DownloadResult& result);

// Why a capture failed when no download said so: a device that went away, as the log says
// ("connection lost") with the port's words for it, else a silent phone, else the port's
// failure at the step that ended the capture, else that step in the words of its log line.
std::string CaptureFailureText(const CaptureResult& result, const std::string& portName);

// Why a live view ended short of what was asked; empty when it was stopped or cancelled.
std::string LiveFailureText(const LiveResult& live, const std::string& portName);
