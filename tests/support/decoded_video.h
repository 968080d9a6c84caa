#pragma once
// Videos and y4m streams read back with FFmpeg's own demuxers and decoders (libavformat,
// libavcodec), as a video tool reads them, frame by frame.

#include <cstdint>
#include <string>
#include <vector>

#include "screenshot/picture.h"

namespace recording_test {

struct DecodedVideoFrame {
  std::int64_t timeMs = 0;              // its time stamp
  std::vector<std::uint8_t> y, cb, cr;  // the planes as decoded, without padding
  Picture rgb;                          // converted by libswscale (BT.601, limited range)
};

struct DecodedVideo {
  std::string format;       // the demuxer's names, e.g. "mov,mp4,m4a,3gp,3g2,mj2"
  std::string codec;        // e.g. "h264"
  std::string pixelFormat;  // e.g. "yuv420p"
  bool limitedRange = false;
  bool bt601 = false;  // the matrix is BT.601 (or the stream leaves it to the reader)
  int width = 0;
  int height = 0;
  double framesPerSecond = 0;   // the stream's average rate
  std::int64_t durationMs = 0;  // of the whole, as the file says: to the last frame's end
  std::vector<DecodedVideoFrame> frames;
  std::string error;  // not empty: it did not decode
};

// `url` as FFmpeg takes it: a file name, or "pipe:N" to read descriptor N without seeking.
DecodedVideo DecodeVideo(const std::string& url);

}  // namespace recording_test
