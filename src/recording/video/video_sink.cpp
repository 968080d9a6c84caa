/*
 * Encodes frames as H.264 through FFmpeg and muxes them into MP4 or Matroska, to a part file or
 * straight to a descriptor. Each frame is held back in pending_ until the next one, or Finish,
 * tells how long it lasts; only then is it encoded. The encoder is created at the first frame,
 * whose size the video keeps. A non-null encoder_ also means there may be a part file to clean up,
 * so it is reset on every way out.
 */
#include "recording/video/video_sink.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "recording/part_file.h"
#include "screenshot/scale_picture.h"

namespace {

// With this time base a frame's time in milliseconds is its time stamp, without conversion.
constexpr AVRational kMilliseconds{1, 1000};

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// libx264 when this FFmpeg has it (Debian's has); else whatever H.264 encoder it has.
const AVCodec* H264Encoder() {
  if (const AVCodec* x264 = avcodec_find_encoder_by_name("libx264")) return x264;
  return avcodec_find_encoder(AV_CODEC_ID_H264);
}

}  // namespace

// The level is global to libavutil, so it holds for all FFmpeg use in the process.
void QuietVideoLibraryNotes() { av_log_set_level(AV_LOG_ERROR); }

// Owns the FFmpeg objects of one video; `stream` belongs to `format` and is not freed separately.
// The free functions accept null, so an Encoder whose Open stopped halfway can be destroyed as it
// is.
struct VideoSink::Encoder {
  ~Encoder() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    // Freeing the format context does not close its output, so this has to come first.
    if (format != nullptr) avio_closep(&format->pb);
    avformat_free_context(format);
  }
  // Opens the encoder and the part file for frames of `width` x `height`. Empty, or why not.
  std::string Open(const std::string& file, VideoContainer container, int width, int height);
  // Sends `yuv` (null: the end) and writes the packets that come out. Empty, or why not.
  std::string Encode(const YuvPicture* yuv, std::int64_t pts);
  // The error code of `code` noted when it is a write's; returns AvError(code).
  std::string WriteError(int code) {
    writeError = code;
    return AvError(code);
  }

  int writeError = 0;  // the last write's failure (an AVERROR), 0 for none
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  std::map<std::int64_t, std::int64_t> durations;  // by time stamp, until its packet is out
};

std::string VideoSink::Encoder::Open(const std::string& file, VideoContainer container, int width,
                                     int height) {
  const char* muxer = container == VideoContainer::kMp4 ? "mp4" : "matroska";
  int code = avformat_alloc_output_context2(&format, nullptr, muxer, file.c_str());
  if (code < 0) return "the " + std::string(muxer) + " writer cannot start: " + AvError(code);
  const AVCodec* h264 = H264Encoder();
  if (h264 == nullptr) return "this FFmpeg has no H.264 encoder";
  codec = avcodec_alloc_context3(h264);
  frame = av_frame_alloc();
  packet = av_packet_alloc();
  if (codec == nullptr || frame == nullptr || packet == nullptr) return "out of memory";
  codec->width = width;
  codec->height = height;
  codec->pix_fmt = AV_PIX_FMT_YUV420P;
  codec->time_base = kMilliseconds;
  codec->color_range = AVCOL_RANGE_MPEG;
  codec->colorspace = AVCOL_SPC_SMPTE170M;
  // Such containers keep the H.264 parameter sets in the file's header instead of the packets. The
  // flag has an effect only if set before the encoder is opened, and the stream's parameters are
  // copied after that.
  if (format->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  // Options another encoder does not know are left for it to ignore.
  av_opt_set(codec->priv_data, "preset", "medium", 0);
  av_opt_set(codec->priv_data, "tune", "animation", 0);
  av_opt_set(codec->priv_data, "crf", "16", 0);
  // x264 reports its settings and figures on standard error; errors only (they also fail here).
  av_opt_set(codec->priv_data, "x264-params", "log=0", 0);
  if ((code = avcodec_open2(codec, h264, nullptr)) < 0)
    return "the H.264 encoder cannot start: " + AvError(code);

  stream = avformat_new_stream(format, nullptr);
  if (stream == nullptr) return "out of memory";
  // This is a request: writing the header may replace it with a time base the container prefers,
  // which is why Encode rescales every packet.
  stream->time_base = kMilliseconds;
  if ((code = avcodec_parameters_from_context(stream->codecpar, codec)) < 0) return AvError(code);
  if ((code = avio_open(&format->pb, file.c_str(), AVIO_FLAG_WRITE)) < 0) return AvError(code);
  // Noted as a write error, so that a pipe closed this early is recognised too.
  if ((code = avformat_write_header(format, nullptr)) < 0) return WriteError(code);

  frame->width = width;
  frame->height = height;
  frame->format = AV_PIX_FMT_YUV420P;
  frame->color_range = AVCOL_RANGE_MPEG;
  frame->colorspace = AVCOL_SPC_SMPTE170M;
  if ((code = av_frame_get_buffer(frame, 0)) < 0) return AvError(code);
  return {};
}

namespace {

// Copies row by row because FFmpeg may pad its rows: a plane 202 wide can have a stride of 256,
// while the source has no gaps.
void CopyPlane(const std::vector<std::uint8_t>& from, int width, int height, std::uint8_t* to,
               int stride) {
  for (int row = 0; row < height; ++row)
    std::memcpy(to + static_cast<std::ptrdiff_t>(row) * stride,
                from.data() + static_cast<std::size_t>(row) * width, width);
}

}  // namespace

std::string VideoSink::Encoder::Encode(const YuvPicture* yuv, std::int64_t pts) {
  int code = 0;
  if (yuv != nullptr) {
    // The encoder may still hold the buffer of the previous frame; this gives the frame a new one
    // in that case, so the copy below cannot alter a picture still in use.
    if ((code = av_frame_make_writable(frame)) < 0) return AvError(code);
    CopyPlane(yuv->y, yuv->width, yuv->height, frame->data[0], frame->linesize[0]);
    // The colour planes have half the width and height: 101 x 80 for a 202 x 160 picture.
    CopyPlane(yuv->cb, yuv->width / 2, yuv->height / 2, frame->data[1], frame->linesize[1]);
    CopyPlane(yuv->cr, yuv->width / 2, yuv->height / 2, frame->data[2], frame->linesize[2]);
    frame->pts = pts;
  }
  // A null frame tells the encoder to give out all it holds back; it accepts no further frames
  // afterwards.
  if ((code = avcodec_send_frame(codec, yuv != nullptr ? frame : nullptr)) < 0)
    return "the H.264 encoder failed: " + AvError(code);
  while ((code = avcodec_receive_packet(codec, packet)) == 0) {
    // The encoder knows no durations: each packet gets its frame's, found by its time stamp.
    if (const auto known = durations.find(packet->pts); known != durations.end()) {
      packet->duration = known->second;
      durations.erase(known);
    }
    packet->stream_index = stream->index;
    // Converts the duration along with the time stamps, so the duration has to be set before, and
    // the lookup by time stamp has to use the value in milliseconds.
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    if ((code = av_interleaved_write_frame(format, packet)) < 0) return WriteError(code);
  }
  // One frame may yield no packet or several. EAGAIN means the encoder wants more input and EOF
  // that it is drained; both are normal ends of the loop.
  if (code != AVERROR(EAGAIN) && code != AVERROR_EOF)
    return "the H.264 encoder failed: " + AvError(code);
  return {};
}

VideoSink::VideoSink(std::string path, VideoContainer container, int scale)
    : path_(std::move(path)), container_(container), scale_(VideoScale(scale)) {}

// FFmpeg opens "pipe:1" as descriptor 1. A non-empty streamName_ is what marks a stream everywhere
// below, so `name` must not be empty: the sink would use part files.
std::unique_ptr<VideoSink> VideoSink::MatroskaStream(int fd, std::string name, int scale) {
  auto sink =
      std::make_unique<VideoSink>("pipe:" + std::to_string(fd), VideoContainer::kMatroska, scale);
  sink->streamName_ = std::move(name);
  return sink;
}

// Covers a sink dropped before Finish. The encoder goes first, which closes the file before it is
// removed. After a successful Finish encoder_ is null and nothing is discarded.
VideoSink::~VideoSink() {
  if (encoder_ == nullptr) return;
  encoder_.reset();
  if (streamName_.empty()) DiscardPartFile(path_);
}

std::string VideoSink::Target() const {
  return streamName_.empty() ? "\"" + path_ + "\"" : streamName_;
}

SinkResult VideoSink::Fail(const std::string& reason) {
  closed_ = true;
  if (encoder_ != nullptr) {
    encoder_.reset();
    if (streamName_.empty()) DiscardPartFile(path_);
  }
  return {"cannot record to " + Target() + ": " + reason, {}};
}

// Tells a reader that closed the pipe, which ends a stream without an error, from real failures.
// writeError must be read before the encoder is reset, and a file's EPIPE is still a failure.
SinkResult VideoSink::WriteFailed(const std::string& reason) {
  if (streamName_.empty() || encoder_ == nullptr || encoder_->writeError != AVERROR(EPIPE))
    return Fail(reason);
  closed_ = true;
  encoder_.reset();
  SinkResult gone;
  gone.readerGone = true;
  return gone;
}

SinkResult VideoSink::AddFrame(const Picture& picture, std::int64_t timeMs) {
  if (closed_) return {"the recording to " + Target() + " has ended", {}};
  const Picture scaled = ScalePicture(picture, scale_);
  if (scaled.Empty()) return Fail("a frame is empty");
  if (encoder_ == nullptr) {
    // Stored before Open runs, so that a failed Open is cleaned up by Fail like any later error.
    encoder_ = std::make_unique<Encoder>();
    const std::string error = encoder_->Open(streamName_.empty() ? PartFileName(path_) : path_,
                                             container_, scaled.Width(), scaled.Height());
    if (!error.empty()) return WriteFailed(error);
  }
  if (scaled.Width() != encoder_->codec->width || scaled.Height() != encoder_->codec->height)
    return Fail("a frame differs in size from the first");

  // The new frame's time ends the frame before it: with frames at 0 and 412, the first is encoded
  // with a duration of 412 when the second arrives.
  const std::int64_t at = times_.Next(timeMs);
  if (pending_) {
    if (const std::string error = EncodePending(at); !error.empty()) return WriteFailed(error);
  }
  pending_ = ToYuv420(scaled);
  pendingMs_ = at;
  ++frames_;
  return {};
}

// Needs a pending frame. The duration is entered before encoding because the packet may come out
// during that very call.
std::string VideoSink::EncodePending(std::int64_t untilMs) {
  encoder_->durations[pendingMs_] = untilMs - pendingMs_;
  const std::string error = encoder_->Encode(&*pending_, pendingMs_);
  pending_.reset();
  return error;
}

// The order is fixed: last frame, drained encoder, trailer, close, rename. Each step runs only if
// those before it succeeded, so an incomplete file does not get the real name.
SinkResult VideoSink::Finish(std::int64_t endMs) {
  if (closed_) return {"the recording to " + Target() + " has ended", {}};
  if (encoder_ == nullptr) return Fail("no frame was recorded");
  // A frame is pending here: AddFrame either leaves one behind or closes the sink.
  std::string error = EncodePending(*times_.End(endMs));
  if (error.empty()) error = encoder_->Encode(nullptr, 0);
  if (error.empty()) {
    if (const int code = av_write_trailer(encoder_->format); code < 0)
      error = encoder_->WriteError(code);
  }
  if (error.empty()) {
    // Closed here and not left to the destructor, which ignores the result: buffered bytes may
    // fail to be written at this point. The pointer becomes null, so nothing is closed twice.
    if (const int code = avio_closep(&encoder_->format->pb); code < 0)
      error = encoder_->WriteError(code);
  }
  if (!error.empty()) return WriteFailed(error);
  encoder_.reset();
  closed_ = true;
  if (streamName_.empty() && !CommitPartFile(path_, &error)) return {error, {}};
  return {};
}
