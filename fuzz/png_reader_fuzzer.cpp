// ReadPngBytes on any bytes (an atlas's pictures are read back from disk by --resume and
// compare): it refuses what it cannot read with a reason, and what it reads survives a write and
// a second read unchanged.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "explore/png_file.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Picture picture;
  std::string error;
  if (!ReadPngBytes(std::string_view(reinterpret_cast<const char*>(data), size), &picture,
                    &error)) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  FUZZ_CHECK(picture.Width() > 0 && picture.Width() <= 4096);
  FUZZ_CHECK(picture.Height() > 0 && picture.Height() <= 4096);
  Picture again;
  FUZZ_CHECK(ReadPngBytes(PngBytes(picture), &again, &error));
  FUZZ_CHECK(again == picture);
  return 0;
}
