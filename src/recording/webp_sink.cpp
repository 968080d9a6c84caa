/*
 * Feeds frames with their start times to libwebp's animation encoder, which is created at the
 * first frame because it needs the canvas size. Finish() adds the end time, assembles the
 * animation in memory and writes it in one go. Until then no file exists, so a failure before that
 * only has to drop the encoder.
 */
#include "recording/webp_sink.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <utility>
#include <vector>

#include "recording/part_file.h"
#include "screenshot/scale_picture.h"

// Owns the libwebp encoder, which stays null if setup fails before it is created, together with
// the configuration used for each frame.
struct WebpSink::Encoder {
  ~Encoder() {
    if (encoder) WebPAnimEncoderDelete(encoder);
  }
  WebPAnimEncoder* encoder = nullptr;
  WebPConfig config;
};

WebpSink::WebpSink(std::string path, int scale) : path_(std::move(path)), scale_(scale) {}

WebpSink::~WebpSink() = default;

SinkResult WebpSink::Fail(const std::string& reason) {
  closed_ = true;
  // Callers pass the reason as a string of its own, so libwebp's error text has been copied before
  // the encoder that holds it is destroyed.
  encoder_.reset();
  return {"cannot record to \"" + path_ + "\": " + reason, {}};
}

SinkResult WebpSink::AddFrame(const Picture& picture, std::int64_t timeMs) {
  if (closed_) return {"the recording to \"" + path_ + "\" has ended", {}};
  const Picture scaled = ScalePicture(picture, scale_);
  if (scaled.Empty()) return Fail("a frame is empty");
  if (!encoder_) {
    width_ = scaled.Width();
    height_ = scaled.Height();
    encoder_ = std::make_unique<Encoder>();
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&encoder_->config))
      return Fail("libwebp does not match its headers");
    options.anim_params.loop_count = 0;  // for ever
    options.allow_mixed = 0;             // every frame lossless
    encoder_->config.lossless = 1;
    encoder_->config.exact = 1;
    encoder_->encoder = WebPAnimEncoderNew(width_, height_, &options);
    if (!encoder_->encoder) return Fail("the WebP encoder cannot start");
  }
  if (scaled.Width() != width_ || scaled.Height() != height_)
    return Fail("a frame differs in size from the first");

  std::vector<std::uint8_t> rgb;
  rgb.reserve(scaled.Pixels().size() * 3);
  for (const Rgb& p : scaled.Pixels()) rgb.insert(rgb.end(), {p.r, p.g, p.b});
  WebPPicture frame;
  if (!WebPPictureInit(&frame)) return Fail("libwebp does not match its headers");
  // Set before the import, which otherwise converts the pixels to YUV and loses exact colours.
  frame.use_argb = 1;
  frame.width = width_;
  frame.height = height_;
  const bool imported = WebPPictureImportRGB(&frame, rgb.data(), 3 * width_) != 0;
  // This is when the frame starts; the encoder derives its duration from the next time stamp.
  const int timestamp = static_cast<int>(times_.Next(timeMs));
  const bool added =
      imported && WebPAnimEncoderAdd(encoder_->encoder, &frame, timestamp, &encoder_->config) != 0;
  // Freed before the result is examined, so both outcomes release the pixels.
  WebPPictureFree(&frame);
  if (!added)
    return Fail(std::string("the WebP encoder failed: ") +
                (imported ? WebPAnimEncoderGetError(encoder_->encoder) : "out of memory"));
  ++frames_;
  return {};
}

SinkResult WebpSink::Finish(std::int64_t endMs) {
  if (closed_) return {"the recording to \"" + path_ + "\" has ended", {}};
  if (!encoder_) return Fail("no frame was recorded");
  const int end = static_cast<int>(*times_.End(endMs));
  // A null frame marks the end of the animation, and its time stamp gives the last frame its
  // duration.
  if (!WebPAnimEncoderAdd(encoder_->encoder, nullptr, end, nullptr))
    return Fail(std::string("the WebP encoder failed: ") +
                WebPAnimEncoderGetError(encoder_->encoder));
  WebPData data;
  WebPDataInit(&data);
  if (!WebPAnimEncoderAssemble(encoder_->encoder, &data))
    return Fail(std::string("the WebP encoder failed: ") +
                WebPAnimEncoderGetError(encoder_->encoder));
  std::string error;
  const bool written = WriteWholeFile(path_, data.bytes, data.size, &error);
  // The assembled bytes belong to this function and are released whether or not the write
  // succeeded.
  WebPDataClear(&data);
  closed_ = true;
  encoder_.reset();
  if (!written) return {error, {}};
  return {};
}
