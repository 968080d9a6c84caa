#pragma once
// LiveLoop: the phone's display mirrored frame after frame. It is the capture workflow with
// downloads until told to stop: steps 1 to 9 once (the same log lines, so BFB mode is entered
// once), then DownloadScreen again and again, each frame painted into the picture as its
// blocks arrive, over the frame before (DownloadPolicy::paintOver); then steps 11 to 13 (BFB mode
// left, the speed restored, the port closed). The line "downloading screen, please wait... " is
// logged for the first frame only, so that a long live view does not fill the log.
//
// Each frame's end is checked by the reply to the next frame's first block, asked for right
// after its last block (BlockAhead); after a stop request the line is watched for a moment
// instead, as after a capture.
//
// After each frame the sink is called with the picture, the moment its last block arrived
// and whether it arrived whole. A frame that did not arrive whole (a short, late or missing
// reply) is shown but is no frame of the phone's: recorders skip it. The loop ends
//   - stopped:   the sink returned false, or RequestStop() was called (the frame under way
//                ends after its current block);
//   - cancelled: the front end's cancel request (the main window's "cancel", Ctrl-C);
//   - line lost: a read found the device gone, the policy's silence limit passed, or a whole
//                frame went by without one whole reply (the phone stopped answering);
//   - failed:    no BFB mode, memory reads closed, or no colour depth selected (as the capture).
// In every case after BFB mode was entered the phone is sent back to AT mode and the port is
// closed, as after a capture (the policy may leave a line that is gone alone). The capture
// policy is the workflow's: kExactCapture, or kTolerantCapture with its block retries and
// silence limit (what CaptureSession runs). Blocks the caller until the loop has ended; handles
// the front end's events inside every wait, as the capture does.

#include <atomic>
#include <chrono>
#include <functional>

#include "front_end/front_end.h"
#include "screenshot/block_ahead.h"
#include "screenshot/capture_workflow.h"
#include "serial/tcomm_port.h"

class Picture;

// One frame as the sink receives it.
struct LiveFrame {
  const Picture& picture;
  std::chrono::steady_clock::time_point time;  // when its last block arrived (monotonic)
  bool complete = false;                       // DownloadResult::Complete(): a frame of the phone's
  int completeFrames = 0;                      // so far, this one included
  int incompleteFrames = 0;                    // so far, this one included
};

// Returns true for the next frame, false to stop after this one. It may handle events and
// wait; it runs between two frames, so the line stays idle meanwhile.
using FrameSink = std::function<bool(const LiveFrame& frame)>;

enum class LiveEnd { kStopped, kCancelled, kLineLost, kFailed };

struct LiveResult {
  LiveEnd end = LiveEnd::kStopped;
  CaptureResult capture;  // the workflow's result: the step and the port's failure
  int completeFrames = 0;
  int incompleteFrames = 0;
  // Set by CaptureSession::Live: the picture was put back to the last whole frame.
  bool pictureRestored = false;
};

class LiveLoop {
 public:
  // `picture` is painted by every frame; it keeps the last one after the loop.
  LiveLoop(TCommPort& port, const FrontEnd& ui, Picture& picture, const CapturePolicy& policy = {})
      : port_(port), ui_(ui), picture_(picture), policy_(policy) {}

  LiveResult Run(const FrameSink& sink);

  // Chooses the colour depth from the display type, as CaptureWorkflow::SetColorDepthChooser.
  void SetColorDepthChooser(ColorDepthChooser chooser) { chooseDepth_ = std::move(chooser); }

  // Ends the loop after the current block, as a stop (not a cancel). For the front end's
  // event handlers, the sink, or another thread.
  void RequestStop() { stopRequested_ = true; }

  // Something else was said on the line between two frames (in the sink): the next frame's
  // first block, asked for at the end of the frame before, is asked for again.
  void DropBlockAhead() { ahead_.Drop(); }

 private:
  TCommPort& port_;
  FrontEnd ui_;
  Picture& picture_;
  CapturePolicy policy_;
  ColorDepthChooser chooseDepth_;
  std::atomic<bool> stopRequested_{false};
  BlockAhead ahead_;
};
