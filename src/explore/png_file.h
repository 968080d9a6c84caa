#pragma once
// The atlas's pictures as PNG bytes without any library: 8-bit RGB, every row unfiltered, the
// image data in stored (uncompressed) deflate blocks. A 101 x 80 screen is some 24 KB. The
// reader takes back what the writer wrote (and any PNG of that form); anything else is an
// error, not a guess.

#include <string>
#include <string_view>

#include "screenshot/picture.h"

// `picture` enlarged by `scale` whole pixels (1 for 1:1) as the bytes of a PNG file.
std::string PngBytes(const Picture& picture, int scale = 1);

// The picture in `bytes`; false with `error` set when they are no PNG of the writer's form.
bool ReadPngBytes(std::string_view bytes, Picture* picture, std::string* error);
