/*
 * Puts a failed download or capture into one phrase for the user. Both functions are chains of
 * early returns, so the order of the tests ranks the causes: the first that fits hides those after
 * it.
 */
#include "cli/capture_reason.h"

#include "screenshot/capture_failure_text.h"

std::string IncompleteDownloadReason(const DownloadResult& result) {
  // A late reply also puts the later ones out of step; the missing replies say more.
  if (!result.usableAddress) return "the phone gave no display buffer address";
  if (result.outOfStep)
    return "the replies stayed out of step with the requests after " +
           std::to_string(result.restarts) + " new starts of the download";
  // Every block came whole, yet bytes were left over: 40 of 40 replies and 3 more bytes give "3
  // bytes too many". With 39 of 40 the missing block is reported instead.
  if (result.fullReplies == result.blocks && result.bytesAfterLastReply > 0)
    return "the replies came out of step with the requests (" +
           std::to_string(result.bytesAfterLastReply) + " bytes too many)";
  return "the picture is incomplete: " + std::to_string(result.fullReplies) + " of " +
         std::to_string(result.blocks) + " blocks arrived whole (" +
         std::to_string(result.retries) + " asked again)";
}

std::string CaptureFailureReason(const std::string& stopReason, const CaptureResult& result,
                                 const std::string& portName) {
  if (!stopReason.empty()) return stopReason;
  const std::string portText = PortErrorText(result.portError, portName);
  if (result.connectionLost)
    return portText.empty() ? "connection lost" : "connection lost (" + portText + ")";
  if (result.downloadEnd == DownloadResult::End::kSilent) return "the phone stopped answering";
  // An empty text means the step has no words of its own, and the general phrases below take over.
  if (std::string text = CaptureStepFailureText(result, portText); !text.empty()) return text;
  return result.step == CaptureStep::kDownload ? "the download ended early"
                                               : "the capture ended early";
}
