/*
 * Builds the request text for one block by packing address and count into six bytes and appending
 * their hexadecimal form to a fixed prefix.
 */
#include "screenshot/memory_read_frame.h"

#include "bfb/bfb_frames.h"
#include "bfb/hex_frame.h"

std::string MemoryReadFrame(std::uint32_t address) {
  const char payload[] = {
      static_cast<char>(address & 0xFF),         static_cast<char>((address >> 8) & 0xFF),
      static_cast<char>((address >> 16) & 0xFF), static_cast<char>((address >> 24) & 0xFF),
      static_cast<char>(kBlockSize & 0xFF),      static_cast<char>((kBlockSize >> 8) & 0xFF),
  };
  std::string frame(kMemoryReadFramePrefix);
  // The explicit length keeps zero bytes in the payload, such as the count's high byte.
  frame += BytesToHex(std::string_view(payload, sizeof payload));
  return frame;
}
