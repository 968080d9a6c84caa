// DecodeBmp on any bytes: it refuses what it cannot read with a reason, and what it reads
// survives a write and a second read unchanged.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "screenshot/bmp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto picture =
      DecodeBmp(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (!picture) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  FUZZ_CHECK(picture->Width() >= 0 && picture->Width() <= 4096);
  FUZZ_CHECK(picture->Height() >= 0 && picture->Height() <= 4096);
  FUZZ_CHECK(picture->Pixels().size() == static_cast<std::size_t>(picture->Width()) *
                                             static_cast<std::size_t>(picture->Height()));

  const std::vector<std::uint8_t> written = EncodeBmp(*picture);
  const auto again = DecodeBmp(
      std::string_view(reinterpret_cast<const char*>(written.data()), written.size()), &error);
  FUZZ_CHECK(again.has_value());
  FUZZ_CHECK(*again == *picture);
  return 0;
}
