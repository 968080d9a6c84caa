#pragma once
// Recordings read back with the libraries' own decoders (libwebp's WebPAnimDecoder, giflib's
// DGifSlurp, libpng), frame by frame, as a viewer would show them.

#include <string>
#include <vector>

#include "screenshot/picture.h"

namespace recording_test {

struct DecodedAnimation {
  std::vector<Picture> frames;   // each frame as shown, the whole canvas
  std::vector<int> durationsMs;  // how long each is shown
  std::string error;             // not empty: the file did not decode
};

DecodedAnimation DecodeWebp(const std::string& path);
DecodedAnimation DecodeGif(const std::string& path);
// A single picture; empty with `error` set when the file is no PNG.
Picture DecodePng(const std::string& path, std::string* error);

}  // namespace recording_test
