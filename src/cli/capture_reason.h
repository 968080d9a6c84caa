#pragma once
// The command line's words for why a capture came to nothing, shared by capture and tour.

#include <string>

#include "screenshot/capture_workflow.h"

// Why a download brought no whole picture: no address, replies out of step, blocks missing.
std::string IncompleteDownloadReason(const DownloadResult& result);

// Why a capture failed, for the last line: what stopped the downloads here (an incomplete
// picture, a file that could not be written), else a device that went away, as the log says
// ("connection lost") with the port's words for it, else the port's failure at the step that
// ended the capture, else that step in the words of its log line or box.
std::string CaptureFailureReason(const std::string& stopReason, const CaptureResult& result,
                                 const std::string& portName);
