/*
 * Reads a video through FFmpeg into frames that each carry a time, three planes and an RGB
 * picture. Opening finds the video stream, starts its decoder and notes what the stream says of
 * itself. Packets are then fed in one at a time, and the frames that are ready are taken after
 * each. A last empty packet draws out what the decoder still holds. One context carries the FFmpeg
 * objects through all these steps.
 */
#include "decoded_video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <memory>

namespace recording_test {
namespace {

// The unit that times are rescaled to: a time stamp of 512 in a time base of 1/12800 becomes 40.
constexpr AVRational kMilliseconds{1, 1000};

// Owns what Open creates. The FFmpeg free functions accept null, so an early return from Open
// needs no cleanup of its own.
struct Context {
  ~Context() {
    sws_freeContext(scaler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
  }
  AVFormatContext* format = nullptr;
  AVCodecContext* decoder = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  SwsContext* scaler = nullptr;
  // Borrowed: it belongs to the format context and goes with it.
  AVStream* stream = nullptr;
};

// Rows in memory may be longer than the picture, so each is copied alone: with a width of 176 and
// a line size of 192, 16 bytes are skipped per row. It takes one byte per sample.
std::vector<std::uint8_t> Plane(const AVFrame* frame, int plane, int width, int height) {
  std::vector<std::uint8_t> bytes;
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* start =
        frame->data[plane] + static_cast<std::ptrdiff_t>(row) * frame->linesize[plane];
    bytes.insert(bytes.end(), start, start + width);
  }
  return bytes;
}

Picture ToRgb(Context& c, const AVFrame* frame) {
  // The context is reused while size and format stay the same, else replaced, so the result must
  // be stored back.
  c.scaler = sws_getCachedContext(
      c.scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
      frame->width, frame->height, AV_PIX_FMT_RGB24,
      SWS_POINT | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
  const int* bt601 = sws_getCoefficients(SWS_CS_ITU601);
  // The source is taken as limited range (0) and the output as full range (1), so luma 16 becomes
  // black and 235 white, whatever the stream declares. Contrast and saturation are 16.16 fixed
  // point, where 1 << 16 leaves them unchanged.
  sws_setColorspaceDetails(c.scaler, bt601, 0, bt601, 1, 0, 1 << 16, 1 << 16);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(frame->width) * frame->height * 3);
  std::uint8_t* out[1] = {rgb.data()};
  const int stride[1] = {3 * frame->width};
  sws_scale(c.scaler, frame->data, frame->linesize, 0, frame->height, out, stride);
  Picture picture(frame->width, frame->height);
  for (int y = 0; y < frame->height; ++y)
    for (int x = 0; x < frame->width; ++x) {
      const std::uint8_t* p = &rgb[3 * (static_cast<std::size_t>(y) * frame->width + x)];
      picture.SetPixel(x, y, {p[0], p[1], p[2]});
    }
  return picture;
}

// One packet may yield no frame or several, so this takes frames until the decoder wants more
// input or has ended.
void TakeFrames(Context& c, DecodedVideo& video) {
  while (avcodec_receive_frame(c.decoder, c.frame) == 0) {
    DecodedVideoFrame f;
    f.timeMs = av_rescale_q(c.frame->best_effort_timestamp, c.stream->time_base, kMilliseconds);
    const int w = c.frame->width, h = c.frame->height;
    f.y = Plane(c.frame, 0, w, h);
    // Chroma is read as 4:2:0, half the size each way: 176 x 144 luma has 88 x 72 planes.
    f.cb = Plane(c.frame, 1, w / 2, h / 2);
    f.cr = Plane(c.frame, 2, w / 2, h / 2);
    f.rgb = ToRgb(c, c.frame);
    video.frames.push_back(std::move(f));
    av_frame_unref(c.frame);
  }
}

// Returns the reason for a failure, or an empty string once the decoder, packet and frame are
// ready.
std::string Open(Context& c, const std::string& url, DecodedVideo& video) {
  if (avformat_open_input(&c.format, url.c_str(), nullptr, nullptr) < 0)
    return "cannot open " + url;
  if (avformat_find_stream_info(c.format, nullptr) < 0) return "no stream information";
  const int index = av_find_best_stream(c.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (index < 0) return "no video stream";
  c.stream = c.format->streams[index];
  const AVCodecParameters* par = c.stream->codecpar;
  const AVCodec* codec = avcodec_find_decoder(par->codec_id);
  if (codec == nullptr) return "no decoder";
  c.decoder = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(c.decoder, par);
  if (avcodec_open2(c.decoder, codec, nullptr) < 0) return "the decoder does not start";
  video.format = c.format->iformat->name;
  video.codec = codec->name;
  const char* pixelFormat = av_get_pix_fmt_name(static_cast<AVPixelFormat>(par->format));
  video.pixelFormat = pixelFormat ? pixelFormat : "";
  video.limitedRange = par->color_range == AVCOL_RANGE_MPEG;
  video.bt601 = par->color_space == AVCOL_SPC_SMPTE170M || par->color_space == AVCOL_SPC_BT470BG ||
                par->color_space == AVCOL_SPC_UNSPECIFIED;
  video.width = par->width;
  video.height = par->height;
  video.framesPerSecond = av_q2d(c.stream->avg_frame_rate);
  // The container counts in microseconds, so 2000000 becomes 2000; an unknown duration is given as
  // 0.
  video.durationMs = c.format->duration == AV_NOPTS_VALUE
                         ? 0
                         : av_rescale_q(c.format->duration, AV_TIME_BASE_Q, kMilliseconds);
  c.packet = av_packet_alloc();
  c.frame = av_frame_alloc();
  return {};
}

}  // namespace

DecodedVideo DecodeVideo(const std::string& url) {
  DecodedVideo video;
  Context c;
  video.error = Open(c, url, video);
  if (!video.error.empty()) return video;
  while (av_read_frame(c.format, c.packet) >= 0) {
    // Packets of other streams, such as sound, are passed over. A refused packet sets the error
    // but reading continues.
    if (c.packet->stream_index == c.stream->index && avcodec_send_packet(c.decoder, c.packet) < 0)
      video.error = "a packet does not decode";
    av_packet_unref(c.packet);
    TakeFrames(c, video);
  }
  // A null packet tells the decoder that the input is over, so it releases frames held back for
  // reordering.
  avcodec_send_packet(c.decoder, nullptr);
  TakeFrames(c, video);
  return video;
}

}  // namespace recording_test
