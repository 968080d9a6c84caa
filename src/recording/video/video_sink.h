#pragma once
// VideoSink: the video module's sink (video_module.h; programs open it through
// video_module_loader.h). An H.264 video (FFmpeg's libavcodec, through libx264 where the library
// has it) in an MP4 or a Matroska file (libavformat), for video tools and players. Frames keep
// their real times: the stream's clock counts milliseconds and each frame carries its own time
// stamp and its duration (rules in recording_sink.h), so the frame rate varies as the phone's
// did. Each frame is enlarged by the scale rounded up to an even number (VideoScale), which
// gives an even size and a whole phone pixel under every chroma sample (yuv_picture.h).
// Quality: constant rate factor 16, close to what the eye can tell on the phone's flat
// colours; the pixels come back near, not exactly.
//
// A frame goes to the encoder once the next one (or the end) gives its duration; the file is
// written under its part name (part_file.h) and takes its real name at Finish().
//
// Matroska also goes to a stream (a pipe, standard output), written as it goes, for a reader
// that does not seek: no index and no duration in its header. MP4 cannot: its index goes at
// the start once the video is whole. A stream whose reader closed it (EPIPE: SIGPIPE must be
// ignored) ends without an error (SinkResult::readerGone).

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "recording/frame_times.h"
#include "recording/recording_sink.h"
#include "recording/video_module.h"
#include "recording/yuv_picture.h"

// FFmpeg writes notes to standard error at its information level, the H.264 encoder's
// settings among them; the programs speak to their users themselves. The module calls this
// before it makes a sink: FFmpeg then writes errors only. It sets FFmpeg's log level for the
// whole process.
void QuietVideoLibraryNotes();

class VideoSink : public RecordingSink {
 public:
  VideoSink(std::string path, VideoContainer container, int scale);
  // Matroska to the open descriptor `fd`, which stays the caller's; `name` names it in
  // messages ("standard output").
  static std::unique_ptr<VideoSink> MatroskaStream(int fd, std::string name, int scale);
  ~VideoSink() override;

  SinkResult AddFrame(const Picture& picture, std::int64_t timeMs) override;
  SinkResult Finish(std::int64_t endMs) override;
  std::size_t Frames() const override { return frames_; }

 private:
  struct Encoder;
  SinkResult Fail(const std::string& reason);
  // Fail, or the end of a stream whose reader has gone when the encoder's last write found so.
  SinkResult WriteFailed(const std::string& reason);
  std::string Target() const;  // the file, quoted, or the stream's name
  // Hands the pending frame to the encoder, shown until `untilMs`, and writes what comes out.
  // Empty, or why it failed.
  std::string EncodePending(std::int64_t untilMs);

  // What is written to: a file (under its part name until Finish()), or "pipe:N".
  std::string path_;
  std::string streamName_;  // not empty: a stream, so named in messages
  VideoContainer container_;
  int scale_;
  std::unique_ptr<Encoder> encoder_;
  FrameTimes times_;
  std::optional<YuvPicture> pending_;  // the last frame, until its duration is known
  std::int64_t pendingMs_ = 0;
  std::size_t frames_ = 0;
  bool closed_ = false;
};
