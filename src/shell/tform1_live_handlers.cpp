// The live view and its recording, started from the phone screen window.

#include <QFile>
#include <string>

#include "recording/live_recording.h"
#include "recording/recording_file.h"
#include "screenshot/capture_session.h"
#include "serial/tat_command.h"
#include "shell/live_status.h"
#include "shell/message_box.h"
#include "shell/phone_screen_window.h"
#include "shell/tform1.h"
#include "shell/window_front_end.h"

namespace {

QString FramesText(int frames) {
  return QString::number(frames) +
         (frames == 1 ? QStringLiteral(" frame") : QStringLiteral(" frames"));
}

// The status line once the live view has ended. The reasons of a failure have been shown in
// their boxes and logged, as for a capture.
QString EndText(const LiveResult& result, const LiveStatus& status) {
  const QString frames = FramesText(status.Frames());
  switch (result.end) {
    case LiveEnd::kStopped:
      return QStringLiteral("live view stopped after ") + frames;
    case LiveEnd::kCancelled:
      return QStringLiteral("live view cancelled after ") + frames;
    case LiveEnd::kLineLost:
      return QStringLiteral("live view ended after ") + frames +
             QStringLiteral(": the phone stopped answering");
    case LiveEnd::kFailed:
      break;
  }
  return QStringLiteral("live view failed: see the log");
}

}  // namespace

void TForm1::ToggleLiveView() {
  if (liveSession_) {
    liveSession_->RequestStop();
    return;
  }
  if (captureRunning_) {
    // As a second "download the screen": the running capture goes on undisturbed.
    phoneScreen_->SetLiveRunning(false);
    phoneScreen_->ShowNote(QStringLiteral("A capture is running: start the live view after it"));
    return;
  }
  RunLiveView();
}

void TForm1::ToggleRecording() {
  if (recording_) {
    FinishRecording();
    return;
  }
  phoneScreen_->SetRecording(false);
  const auto captureInTheWay = [this] {
    if (!captureRunning_ || liveSession_) return false;
    phoneScreen_->ShowNote(QStringLiteral("A capture is running: record after it"));
    return true;
  };
  if (captureInTheWay()) return;
  const QString path = phoneScreen_->AskRecordingFile();
  if (path.isEmpty() || captureInTheWay()) return;
  std::string error;
  std::unique_ptr<RecordingSink> sink =
      OpenRecordingSink(QFile::encodeName(path).toStdString(), phoneScreen_->FileFactor(), &error);
  if (!sink) {
    ShowDefaultErrorBox(phoneScreen_.get(), applicationTitle_, error);
    return;
  }
  recording_ = std::make_unique<LiveRecording>(std::move(sink));
  recordingPath_ = path;
  phoneScreen_->SetRecording(true);
  if (!liveSession_) RunLiveView();
}

void TForm1::RunLiveView() {
  LiveStatus status;
  // The tolerant policy (the request's default): a block the line spoilt is asked again, a
  // silent line ends the live view, a phone a killed run left in BFB mode is brought back first.
  // The port and the colour depth are the setup page's.
  CaptureRequest request;
  // Keys typed in the phone screen window's "Keys" mode are pressed between two frames.
  queuedKeys_.Clear();
  request.betweenDownloads = &queuedKeys_;
  // The phone screen window's line speed: a faster line when it names one.
  request.highSpeed = phoneScreenLineSpeed_;
  CaptureSession session(Port(), Ui().Roles(), request);
  captureRunning_ = true;
  liveSession_ = &session;
  phoneScreen_->SetLiveRunning(true);
  phoneScreen_->ShowLiveStatus(QStringLiteral("live: starting"));
  // Copies and files take the last whole frame while the picture is being painted; the
  // session puts the picture back to it at the end.
  phoneScreen_->SetFilePicture(&session.LastWholeFrame());
  // However the loop ends (an exception included), nothing refers to it afterwards.
  struct EndOnExit {
    TForm1& form;
    ~EndOnExit() {
      form.liveSession_ = nullptr;
      form.captureRunning_ = false;
      form.phoneScreen_->SetLiveRunning(false);
      form.phoneScreen_->SetFilePicture(nullptr);
    }
  } end{*this};

  const LiveResult result = session.Live(Image2Picture(), [&](const LiveFrame& frame) {
    status.AddFrame(frame.time, frame.complete);
    if (recording_) {
      const SinkResult added = recording_->Add(frame);
      if (!added.warning.empty()) phoneScreen_->ShowNote(QString::fromStdString(added.warning));
      if (!added.Ok()) {
        recording_.reset();
        phoneScreen_->SetRecording(false);
        ShowDefaultErrorBox(phoneScreen_.get(), applicationTitle_, added.error);
      }
    }
    status.SetRecordedFrames(recording_ ? static_cast<long>(recording_->Frames()) : -1);
    phoneScreen_->ShowLiveStatus(QString::fromStdString(status.Text()));
    return true;
  });
  if (result.pictureRestored) ShowPicture(image2Picture_);
  phoneScreen_->ShowLiveStatus(EndText(result, status));
  if (recording_) {
    const bool endedEarly = result.end == LiveEnd::kLineLost || result.end == LiveEnd::kFailed;
    const std::string reason =
        session.FailureText().empty() ? "the recording ended early" : session.FailureText();
    FinishRecording(endedEarly ? reason : std::string());
  }
}

void TForm1::FinishRecording(const std::string& endedEarly) {
  const std::unique_ptr<LiveRecording> recording = std::move(recording_);
  phoneScreen_->SetRecording(false);
  if (recording->Frames() == 0) {
    phoneScreen_->ShowNote(QStringLiteral("Nothing recorded: no whole frame arrived"));
    return;
  }
  const SinkResult finished = recording->Finish();
  if (!finished.Ok()) {
    ShowDefaultErrorBox(phoneScreen_.get(), applicationTitle_, finished.error);
    return;
  }
  QString note = QStringLiteral("Recording saved: ") + recordingPath_ + QStringLiteral(" (") +
                 QString::fromStdString(recording->Summary()) + QStringLiteral(")");
  if (!endedEarly.empty()) {
    // Cut short: said in the log too, below the failure's own lines.
    const std::string line = recording->StoppedEarlyText(endedEarly, recordingPath_.toStdString());
    Ui().Log(line);
    note = QString::fromStdString(line);
  }
  if (!finished.warning.empty())
    note += QStringLiteral("; ") + QString::fromStdString(finished.warning);
  phoneScreen_->ShowNote(note);
}
