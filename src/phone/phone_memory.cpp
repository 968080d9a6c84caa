#include "phone/phone_memory.h"

#include <utility>

#include "phone/virtual_phone.h"

namespace phone {

std::uint8_t PatternByte(std::uint32_t address) {
  // Differs between neighbours and between the blocks of a download, so that a read from the
  // wrong place never looks right by chance.
  return static_cast<std::uint8_t>((address * 7u) ^ (address >> 8) ^ (address >> 16) ^ 0x5Au);
}

PhoneMemory::PhoneMemory(std::uint32_t bufferAddress, std::vector<std::uint8_t> display,
                         bool patched)
    : bufferAddress_(bufferAddress), display_(std::move(display)), patched_(patched) {}

std::uint8_t PhoneMemory::At(std::uint32_t address) const {
  if (!patched_) return 0;
  if (address == kPatchMarkerAddress) return kPatchMarker;
  const std::uint32_t offset = address - bufferAddress_;  // wraps below the buffer
  if (offset < display_.size()) return display_[offset];
  return PatternByte(address);
}

std::vector<std::uint8_t> PhoneMemory::Read(std::uint32_t address, std::size_t count) const {
  std::vector<std::uint8_t> bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = At(address + static_cast<std::uint32_t>(i));
  return bytes;
}

}  // namespace phone
