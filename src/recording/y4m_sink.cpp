/*
 * Turns pictures with time stamps into a stream of constant frame rate. AddFrame converts each
 * picture and holds it until the next one, or Finish, tells when it ends; WritePending then
 * repeats it as often as it lasts. The count of stream frames runs on over the whole recording, so
 * rounding does not add up. Finish or a failure closes the sink, and later calls get an error.
 */
#include "recording/y4m_sink.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "screenshot/scale_picture.h"

Y4mSink::Y4mSink(std::string name, std::FILE* out, int scale)
    : name_(std::move(name)), out_(out), scale_(VideoScale(scale)) {}

SinkResult Y4mSink::Fail(const std::string& reason) {
  closed_ = true;
  return {"cannot record to " + name_ + ": " + reason, {}};
}

SinkResult Y4mSink::WriteFailed(int error) {
  if (error != EPIPE) return Fail(std::strerror(error));
  closed_ = true;
  SinkResult gone;
  gone.readerGone = true;
  return gone;
}

SinkResult Y4mSink::AddFrame(const Picture& picture, std::int64_t timeMs) {
  if (closed_) return {"the recording to " + name_ + " has ended", {}};
  const Picture scaled = ScalePicture(picture, scale_);
  if (scaled.Empty()) return Fail("a frame is empty");
  // The header gives the size once for the whole stream, so later frames must match the first.
  // From the second frame on pending_ is set and can be compared.
  if (frames_ == 0) {
    // Limited range as the colours are; ffmpeg reads the range from the extension.
    std::fprintf(out_, "YUV4MPEG2 W%d H%d F%d:1 Ip A1:1 C420jpeg XCOLORRANGE=LIMITED\n",
                 scaled.Width(), scaled.Height(), kFramesPerSecond);
  } else if (scaled.Width() != pending_->width || scaled.Height() != pending_->height) {
    return Fail("a frame differs in size from the first");
  }
  const std::int64_t at = times_.Next(timeMs);
  if (pending_) {
    if (const int error = WritePending(at); error != 0) return WriteFailed(error);
  }
  pending_ = ToYuv420(scaled);
  ++frames_;
  // Buffered output may fail only here, so the flush is checked like a write.
  if (std::fflush(out_) != 0) return WriteFailed(errno);
  return {};
}

// With 25 frames a second, a picture lasting from 0 to 100 ms fills stream frames 0, 1 and 2 (0,
// 40 and 80 ms). One that follows until 110 ms fills none, as frame 3 is due at 120 ms.
int Y4mSink::WritePending(std::int64_t untilMs) {
  const YuvPicture& yuv = *pending_;
  // Stream frame k is at k * 1000 / kFramesPerSecond ms.
  while (streamFrames_ * 1000 < untilMs * kFramesPerSecond) {
    const bool written = std::fputs("FRAME\n", out_) >= 0 &&
                         std::fwrite(yuv.y.data(), 1, yuv.y.size(), out_) == yuv.y.size() &&
                         std::fwrite(yuv.cb.data(), 1, yuv.cb.size(), out_) == yuv.cb.size() &&
                         std::fwrite(yuv.cr.data(), 1, yuv.cr.size(), out_) == yuv.cr.size();
    // The chain stops at the first write that fails, so errno is still that one's.
    if (!written) return errno;
    ++streamFrames_;
  }
  return 0;
}

SinkResult Y4mSink::Finish(std::int64_t endMs) {
  if (closed_) return {"the recording to " + name_ + " has ended", {}};
  if (!pending_) return Fail("no frame was recorded");
  // The last frame is in the stream at least once, however soon after it the recording ended.
  const std::int64_t oneMoreFrame =
      static_cast<std::int64_t>(streamFrames_) * 1000 / kFramesPerSecond + 1;
  // With 3 frames written, oneMoreFrame is 3000 / 25 + 1 = 121 ms, just past the 120 ms at which
  // frame 3 is due, so at least that one is written.
  if (const int error = WritePending(std::max(*times_.End(endMs), oneMoreFrame)); error != 0)
    return WriteFailed(error);
  if (std::fflush(out_) != 0) return WriteFailed(errno);
  closed_ = true;
  return {};
}
