/*
 * Translates between hex frame text and raw bytes, and moves frames through the port. Sending
 * decodes the whole text and writes it once; receiving either reads until a frame is whole or
 * makes a single read, as the port's mode says. Answers are compared as upper-case text, so an
 * expected text with lower-case digits never matches.
 */
#include "bfb/hex_frame.h"

#include <cstdint>

#include "serial/tcomm_port.h"

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

constexpr std::uint32_t kCaptureCapacity = 1024;

// A frame is whole once its three header bytes and the payload its length byte counts are in.
bool FrameIsWhole(std::string_view reply) {
  // The first test guards the read of reply[1]. A length byte of 0A asks for 3 + 10 = 13 bytes.
  return reply.size() >= 2 && reply.size() >= 3u + static_cast<std::uint8_t>(reply[1]);
}

}  // namespace

std::string HexFrameBytes(std::string_view hexText) {
  std::string bytes;
  bytes.reserve(hexText.size() / 2);
  for (std::size_t i = 0; i + 1 < hexText.size(); i += 2) {
    const int high = HexDigitValue(hexText[i]);
    const int low = HexDigitValue(hexText[i + 1]);
    // A bad pair still takes up one byte, so the bytes after it keep their positions.
    bytes.push_back(high < 0 || low < 0 ? '\0' : static_cast<char>(high * 16 + low));
  }
  return bytes;
}

void SendHexFrame(TCommPort& port, std::string_view hexText) {
  const std::string bytes = HexFrameBytes(hexText);
  // An empty frame is still one write, of zero bytes (a string's data is never null).
  port.WriteBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

std::string BytesToHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    // Unsigned, so that the shift gives an index from 0 to 15 for high bytes too: A3 splits into
    // 10 and 3.
    const auto byte = static_cast<std::uint8_t>(c);
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0x0F]);
  }
  return text;
}

bool ReplyMatches(std::string_view reply, std::string_view expectedHexText) {
  return BytesToHex(reply) == expectedHexText;
}

std::string CaptureReply(TCommPort& port) {
  if (port.ReplyDriven())
    return port.ReadUntilWhole(FrameIsWhole, kExchangeTimeouts.ReadTotalTimeoutConstant);
  char buffer[kCaptureCapacity];
  const std::uint32_t count = port.ReadBytes(buffer, kCaptureCapacity);
  return std::string(buffer, count > kCaptureCapacity ? kCaptureCapacity : count);
}
