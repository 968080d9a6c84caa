#include "screenshot/capture_failure_text.h"

std::string CaptureStepFailureText(const CaptureResult& result, const std::string& portText) {
  if (result.step == CaptureStep::kMemoryClosed)
    return "Open BFB Patch not installed. Please install this patch to continue.";
  if (!portText.empty()) return portText;
  if (result.step == CaptureStep::kEnterBfbMode)
    return "Error getting mobile in BFB mode. Check Baudrate.";
  if (result.step == CaptureStep::kColorDepth) return "No color depth selected.";
  return {};
}
