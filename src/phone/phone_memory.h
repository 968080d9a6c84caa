#pragma once
// The memory a virtual phone lets the host read: the display buffer at its address, the byte
// 0xFA at address 4 on a patched phone (what the open check looks for), and PatternByte()
// everywhere else. An unpatched phone keeps its memory closed: every read gives zero bytes.
// Addresses are 32 bits and wrap around.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace phone {

class PhoneMemory {
 public:
  static constexpr std::uint32_t kPatchMarkerAddress = 4;
  static constexpr std::uint8_t kPatchMarker = 0xFA;

  PhoneMemory(std::uint32_t bufferAddress, std::vector<std::uint8_t> display, bool patched);

  std::uint8_t At(std::uint32_t address) const;
  std::vector<std::uint8_t> Read(std::uint32_t address, std::size_t count) const;

  std::uint32_t BufferAddress() const { return bufferAddress_; }
  const std::vector<std::uint8_t>& Display() const { return display_; }
  // A new picture on the display (an animated phone's next frame); same size as before.
  void SetDisplay(std::vector<std::uint8_t> display) { display_ = std::move(display); }

 private:
  std::uint32_t bufferAddress_;
  std::vector<std::uint8_t> display_;
  bool patched_;
};

}  // namespace phone
