#include "screenshot/live_loop.h"

#include <atomic>
#include <string>

#include "front_end/capture_view.h"

namespace {

// The front end's capture view as the live loop's frames see it: a stop request reads as a
// cancel request to the workflow and the download, and the line that announced the first
// download is not repeated for every later frame.
class LiveCaptureView : public CaptureView {
 public:
  LiveCaptureView(CaptureView& view, const std::atomic<bool>& stopRequested)
      : view_(view), stopRequested_(stopRequested) {}

  void ProcessMessages() override { view_.ProcessMessages(); }
  bool CancelRequested() override { return stopRequested_ || view_.CancelRequested(); }
  void SetCancelRequested(bool requested) override { view_.SetCancelRequested(requested); }
  void Log(const std::string& line) override {
    if (downloading_ && line == downloadLine_) return;
    lastLine_ = line;
    view_.Log(line);
  }
  void SetProgressVisible(bool visible) override {
    // The download shows its progress bar before its first request.
    if (visible && !downloading_) {
      downloading_ = true;
      downloadLine_ = lastLine_;
    }
    view_.SetProgressVisible(visible);
  }
  void SetProgressMaximum(int maximum) override { view_.SetProgressMaximum(maximum); }
  void SetProgressPosition(int position) override { view_.SetProgressPosition(position); }
  void PicturePainted(const Picture& picture) override { view_.PicturePainted(picture); }

 private:
  CaptureView& view_;
  const std::atomic<bool>& stopRequested_;
  bool downloading_ = false;
  std::string lastLine_;
  std::string downloadLine_;
};

}  // namespace

LiveResult LiveLoop::Run(const FrameSink& sink) {
  stopRequested_ = false;
  LiveCaptureView view(ui_.view, stopRequested_);
  const FrontEnd ui{ui_.messages, ui_.setup, view, ui_.controls};

  LiveResult live;
  bool sinkStopped = false;
  bool silentFrame = false;
  const auto afterDownload = [&](int, const DownloadResult& download) {
    const bool complete = download.Complete();
    ++(complete ? live.completeFrames : live.incompleteFrames);
    if (download.fullReplies == 0) {
      silentFrame = true;  // not one whole reply in a frame: the phone no longer answers
      return false;
    }
    const LiveFrame frame{picture_, download.lastBlockTime, complete, live.completeFrames,
                          live.incompleteFrames};
    if (sink && !sink(frame)) {
      sinkStopped = true;
      return false;
    }
    return true;
  };
  // Each frame is painted over the one before, so the picture changes where the new frame has
  // arrived instead of going blank first; the front end shows it and handles its events while
  // the next reply is on its way, so that frames follow each other at the line's pace.
  CapturePolicy policy = policy_;
  policy.download.paintOver = true;
  policy.download.eventsWhileReplyComes = true;
  CaptureWorkflow workflow(port_, ui, picture_, policy);
  if (chooseDepth_) workflow.SetColorDepthChooser(chooseDepth_);
  ahead_.Drop();
  workflow.SetBlockAhead(&ahead_);
  live.capture = workflow.Run(afterDownload);

  if (live.capture.outcome == CaptureOutcome::kCancelled)
    live.end = stopRequested_ ? LiveEnd::kStopped : LiveEnd::kCancelled;
  else if (silentFrame || live.capture.downloadEnd == DownloadResult::End::kHungUp ||
           live.capture.downloadEnd == DownloadResult::End::kSilent)
    live.end = LiveEnd::kLineLost;
  else if (sinkStopped)
    live.end = LiveEnd::kStopped;
  else
    live.end = LiveEnd::kFailed;
  return live;
}
