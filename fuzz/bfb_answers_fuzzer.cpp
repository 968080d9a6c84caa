// The checks made of a BFB reply: the answers compared whole (ping, open check, speed
// acknowledgement), the display type code in byte 4 and the buffer address in an 8-byte
// answer. The expected answers are spelled out here as bytes, apart from the frame constants.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "bfb/bfb_frames.h"
#include "bfb/display_services.h"
#include "bfb/hex_frame.h"
#include "bfb/line_speeds.h"
#include "fuzz_check.h"

namespace {

const std::string kPingAnswerBytes("\x02\x02\x00\x14\xAA", 5);
const std::string kOpenCheckAnswerBytes("\x02\x02\x00\x02\xFA", 5);
const std::string kSpeedAcknowledgementBytes("\x01\x0A\x0B\xCC\x31\x31\x35\x32\x30\x30\x0D\xD2\x2B",
                                             13);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string reply(reinterpret_cast<const char*>(data), size);

  FUZZ_CHECK(ReplyMatches(reply, kPingAnswer) == (reply == kPingAnswerBytes));
  FUZZ_CHECK(ReplyMatches(reply, kOpenCheckAnswer) == (reply == kOpenCheckAnswerBytes));
  FUZZ_CHECK(ReplyMatches(reply, LineSpeedOf(LineSpeedRole::kHighSpeed).accepted) ==
             (reply == kSpeedAcknowledgementBytes));

  const std::string code = DisplayTypeCode(reply);
  if (size < 5) {
    FUZZ_CHECK(code.empty());
  } else {
    char expected[3];
    std::snprintf(expected, sizeof expected, "%02X", data[4]);
    FUZZ_CHECK(code == expected);
  }

  const std::uint32_t address = BufferAddressOf(reply);
  if (size != 8) {
    FUZZ_CHECK(address == 0);
  } else {
    FUZZ_CHECK(address == data[4] + 256u * data[5] + 65536u * data[6]);
  }
  return 0;
}
