/*
 * Picks the one line of text that explains why a capture, a download or a live view ended, from
 * the fields of its result. Several causes can be present at once, so the order of the tests is
 * what matters: the more telling cause is tested first. Captures and live views share the texts
 * tied to a capture step and add their own fallbacks around them.
 */
#include "screenshot/capture_failure_text.h"

// Empty when neither the step nor the port has a text, which the callers take as the sign to use
// their fallback. The closed-memory step outranks a port error; the other steps give way to it.
std::string CaptureStepFailureText(const CaptureResult& result, const std::string& portText) {
  if (result.step == CaptureStep::kMemoryClosed)
    return "Open BFB Patch not installed. Please install this patch to continue.";
  if (!portText.empty()) return portText;
  if (result.step == CaptureStep::kEnterBfbMode)
    return "Error getting mobile in BFB mode. Check Baudrate.";
  if (result.step == CaptureStep::kColorDepth) return "No color depth selected.";
  return {};
}

std::string IncompleteDownloadText(const DownloadResult& result) {
  // A late reply also puts the later ones out of step; the missing replies say more.
  if (!result.usableAddress) return "the phone gave no display buffer address";
  if (result.outOfStep)
    return "the replies stayed out of step with the requests after " +
           std::to_string(result.restarts) + " new starts of the download";
  // Extra bytes count only when every block is whole: 10 of 10 with 35 bytes behind gives this
  // text, 9 of 10 with the same 35 falls through to the incomplete one.
  if (result.fullReplies == result.blocks && result.bytesAfterLastReply > 0)
    return "the replies came out of step with the requests (" +
           std::to_string(result.bytesAfterLastReply) + " bytes too many)";
  return "the picture is incomplete: " + std::to_string(result.fullReplies) + " of " +
         std::to_string(result.blocks) + " blocks arrived whole (" +
         std::to_string(result.retries) + " asked again)";
}

// Never empty. A lost connection comes before silence, and silence before the step's text, so a
// silent download does not show a port error.
std::string CaptureFailureText(const CaptureResult& result, const std::string& portName) {
  const std::string portText = PortErrorText(result.portError, portName);
  if (result.connectionLost)
    return portText.empty() ? "connection lost" : "connection lost (" + portText + ")";
  if (result.downloadEnd == DownloadResult::End::kSilent) return "the phone stopped answering";
  if (std::string text = CaptureStepFailureText(result, portText); !text.empty()) return text;
  return result.step == CaptureStep::kDownload ? "the download ended early"
                                               : "the capture ended early";
}

std::string LiveFailureText(const LiveResult& live, const std::string& portName) {
  const std::string portText = PortErrorText(live.capture.portError, portName);
  switch (live.end) {
    case LiveEnd::kLineLost:
      // Silence hides the port's text here too, even when there is one.
      if (live.capture.downloadEnd == DownloadResult::End::kSilent || portText.empty())
        return "the phone stopped answering";
      return portText;
    case LiveEnd::kFailed:
      if (std::string text = CaptureStepFailureText(live.capture, portText); !text.empty())
        return text;
      return "Error getting mobile in BFB mode. Check Baudrate.";
    // Ends that are not failures give an empty text.
    case LiveEnd::kStopped:
    case LiveEnd::kCancelled:
      break;
  }
  return {};
}
